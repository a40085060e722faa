#pragma once

#include <QtGlobal>

namespace qb::webconnector {

// How much the Web Connector's service grants any client, whoever it is.
// Fixed for the program; tests shorten the times.
struct ServiceLimits
{
    // The largest call is receiveResponseXML carrying QuickBooks' answer to
    // one list query, escaped as text: 16 MiB holds the answer for about
    // 8,000 customers or items (some 2 KB each once escaped).
    qint64 bodyLimit = qint64(16) * 1024 * 1024;
    // The bodies of all requests held at once, from their header until they
    // are answered: room for the Web Connector's largest call while other
    // clients hold three more of that size. Calls of up to 64 KiB are not
    // counted; the cap on connections bounds them.
    qint64 bodyBytesInFlight = 4 * bodyLimit;
    // Open connections at once; the Web Connector itself uses one or two.
    int maxConnections = 16;
    // How long a connection may take to send a whole request; every this
    // many bytes of a body add a second, so a large answer over a slow line
    // still arrives while a client dribbling bytes does not gain time.
    int requestTimeoutMs = 30 * 1000;
    int bodyBytesPerExtraSecond = 64 * 1024;
    // After a failed login, the next one from the same address is answered
    // after this delay, doubled with each further failure up to the most.
    int loginDelayFirstMs = 1000;
    int loginDelayMostMs = 60 * 1000;
};

} // namespace qb::webconnector
