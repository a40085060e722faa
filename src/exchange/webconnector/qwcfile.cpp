#include "exchange/webconnector/qwcfile.h"

#include "exchange/webconnector/connectorsettings.h"
#include "platform/ini/safefilewriter.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

namespace qb::webconnector {

QByteArray QwcFile::content(const ConnectorSettings &settings, const QString &serviceUrl)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = document.createElement(QStringLiteral("QBWCXML"));
    document.appendChild(root);
    const std::pair<const char *, QString> fields[] = {
        { "AppName", QString::fromLatin1(kAppName) },
        { "AppID", settings.appId },
        { "AppURL", serviceUrl },
        { "AppDescription", QStringLiteral("Imports from and exports to the open QuickBooks company file.") },
        { "AppSupport", serviceUrl },
        { "UserName", settings.userName },
        { "OwnerID", settings.ownerId },
        { "FileID", settings.fileId },
        { "QBType", QStringLiteral("QBFS") },
    };
    for (const auto &[name, value] : fields) {
        QDomElement element = document.createElement(QString::fromLatin1(name));
        element.appendChild(document.createTextNode(value));
        root.appendChild(element);
    }
    return document.toByteArray(2);
}

bool QwcFile::writeIfChanged(
    const ConnectorSettings &settings, const QString &serviceUrl, QString *problem)
{
    const QByteArray wanted = content(settings, serviceUrl);
    QFile existing(settings.qwcPath);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == wanted.size() && existing.readAll() == wanted)
        return true;
    existing.close();
    return tiz::ini::SafeFileWriter::replace(settings.qwcPath, wanted, problem);
}

} // namespace qb::webconnector
