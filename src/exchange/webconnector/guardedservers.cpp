#include "exchange/webconnector/guardedservers.h"

#include "exchange/webconnector/requestsizeguard.h"

namespace qb::webconnector {

namespace guardedservers_detail {
    QTcpSocket *guarded(QTcpSocket *socket)
    {
        if (socket)
            new RequestSizeGuard(socket, RequestSizeGuard::kDefaultBodyLimit);
        return socket;
    }
} // namespace guardedservers_detail

QTcpSocket *GuardedTcpServer::nextPendingConnection()
{
    return guardedservers_detail::guarded(QTcpServer::nextPendingConnection());
}

QTcpSocket *GuardedSslServer::nextPendingConnection()
{
    return guardedservers_detail::guarded(QSslServer::nextPendingConnection());
}

} // namespace qb::webconnector
