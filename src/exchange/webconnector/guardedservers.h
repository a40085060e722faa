#pragma once

#include <QSslServer>
#include <QTcpServer>

namespace qb::webconnector {

// The listeners of the service: each hands out connections with a
// RequestSizeGuard already watching them.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;
    QTcpSocket *nextPendingConnection() override;
};

class GuardedSslServer : public QSslServer
{
    Q_OBJECT

public:
    using QSslServer::QSslServer;
    QTcpSocket *nextPendingConnection() override;
};

} // namespace qb::webconnector
