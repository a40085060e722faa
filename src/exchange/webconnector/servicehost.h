#pragma once

#include <QString>

namespace qb::webconnector {

struct ConnectorSettings;

// The host name the Web Connector calls the service by. An address set in
// the settings is used as it stands; an address that stands for every
// interface (0.0.0.0, ::) cannot be called, so the name the certificate is
// made out to is used, which the Web Connector checks over HTTPS anyway,
// else the machine's own name.
class ServiceHost
{
public:
    static QString forSettings(const ConnectorSettings &settings);
    // The first name a certificate is made out to (not a wildcard), or the empty text.
    static QString certificateName(const QString &certificatePath);
    // This machine's name, with its domain when one is known.
    static QString machineName();
};

} // namespace qb::webconnector
