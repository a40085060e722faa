#pragma once

#include "exchange/webconnector/guards/servicelimits.h"

#include <QString>
#include <QtGlobal>

namespace qb::webconnector {

// Section [QuickBooks] of Pradmoor.ini: whether QuickBooks is reached through
// the QuickBooks Web Connector, where the service listens, the login the Web
// Connector presents, the certificate and key of HTTPS, how long a wait may
// last and the fixed identifiers of the Web Connector's application file.
struct ConnectorSettings
{
    bool enabled = false; // Processor=webconnector
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 port = 8085; // 0 takes any free port (tests)
    QString userName;
    QString password; // in clear, only in memory: never logged or shown
    QString certificate; // PEM files; both empty means plain HTTP on 127.0.0.1
    QString key;
    int timeoutSeconds = 300;
    QString appId;
    QString ownerId;
    QString fileId;
    QString qwcPath; // the application file, beside the settings file
    ServiceLimits limits; // not read from the file

    bool usesTls() const { return !certificate.isEmpty() || !key.isEmpty(); }
    // The address the Web Connector calls, for the port actually listened on
    // (named as ServiceHost has it).
    QString serviceUrl(quint16 listeningPort) const;

    // Reads the section of the settings file at `iniPath`. Missing
    // identifiers are made and stored, and a password written in clear is
    // stored scrambled, so the file never keeps it readable; `problem` says
    // why a write failed.
    static ConnectorSettings read(const QString &iniPath, QString *problem = nullptr);
    // The settings of the main settings file.
    static ConnectorSettings fromMainSettings(QString *problem = nullptr);

    static constexpr auto kSection = "QuickBooks";
    static constexpr auto kQwcFileName = "Izeziv.qwc";
};

} // namespace qb::webconnector
