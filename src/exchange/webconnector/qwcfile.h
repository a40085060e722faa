#pragma once

#include <QString>

namespace qb::webconnector {

struct ConnectorSettings;

// The QuickBooks Web Connector's application file (Izeziv.qwc): the name,
// the service's address, the identifiers and the user name the Web Connector
// logs in with; never the password, and no schedule (the user presses
// Update Selected).
class QwcFile
{
public:
    // The file's XML for the settings and the service's address.
    static QByteArray content(const ConnectorSettings &settings, const QString &serviceUrl);
    // Writes the file where the settings put it unless it holds this content
    // already (a new address, port or login rewrites it); false with
    // `problem` when writing failed.
    static bool writeIfChanged(
        const ConnectorSettings &settings, const QString &serviceUrl, QString *problem);

    static constexpr auto kAppName = "Izeziv";
};

} // namespace qb::webconnector
