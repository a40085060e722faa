/*
 * Picks the host name clients call the service by, from the settings, the certificate file or the
 * machine itself, each tried only when the one before gives nothing. A certificate's names are
 * searched as DNS entries first, then IP address entries, then common names, and the first that is
 * not empty, not a wildcard and not an every-interface address is taken, trimmed.
 */
#include "exchange/webconnector/servicehost.h"

#include "exchange/webconnector/connectorsettings.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSslCertificate>

namespace qb::webconnector {

namespace servicehost_detail {

    bool standsForEveryInterface(const QString &address)
    {
        const QHostAddress parsed(address);
        return parsed == QHostAddress(QHostAddress::AnyIPv4) || parsed == QHostAddress(QHostAddress::AnyIPv6);
    }

    bool usable(const QString &name)
    {
        return !name.trimmed().isEmpty() && !name.contains(u'*') && !standsForEveryInterface(name);
    }

} // namespace servicehost_detail

QString ServiceHost::forSettings(const ConnectorSettings &settings)
{
    if (!servicehost_detail::standsForEveryInterface(settings.listenAddress))
        return settings.listenAddress;
    if (settings.usesTls()) {
        const QString named = certificateName(settings.certificate);
        if (!named.isEmpty())
            return named;
    }
    return machineName();
}

QString ServiceHost::certificateName(const QString &certificatePath)
{
    if (certificatePath.isEmpty())
        return {};
    // Only the first certificate of the PEM file is read; a missing or unreadable file yields an
    // empty list, whose value(0) is a null certificate.
    const QSslCertificate certificate = QSslCertificate::fromPath(certificatePath, QSsl::Pem).value(0);
    if (certificate.isNull())
        return {};
    const auto alternatives = certificate.subjectAlternativeNames();
    for (QSsl::AlternativeNameEntryType type : { QSsl::DnsEntry, QSsl::IpAddressEntry })
        for (const QString &name : alternatives.values(type))
            if (servicehost_detail::usable(name))
                return name.trimmed();
    for (const QString &name : certificate.subjectInfo(QSslCertificate::CommonName))
        if (servicehost_detail::usable(name))
            return name.trimmed();
    return {};
}

QString ServiceHost::machineName()
{
    const QString host = QHostInfo::localHostName();
    const QString domain = QHostInfo::localDomainName();
    if (host.isEmpty())
        return QStringLiteral("localhost");
    // Host "desk" in domain "corp.lan" gives "desk.corp.lan"; a host "desk.lan" already holds a
    // dot and stays as it is.
    return host.contains(u'.') || domain.isEmpty() ? host : host + u'.' + domain;
}

} // namespace qb::webconnector
