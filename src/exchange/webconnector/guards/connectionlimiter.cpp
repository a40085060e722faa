#include "exchange/webconnector/guards/connectionlimiter.h"

#include "exchange/webconnector/guards/connectionwatch.h"

#include <QHash>
#include <QTcpSocket>
#include <tuple>

namespace qb::webconnector {

ConnectionLimiter::ConnectionLimiter(
    int maxConnections, int requestTimeoutMs, int bodyBytesPerExtraSecond, QObject *parent)
    : QObject(parent)
    , m_maxConnections(qMax(1, maxConnections))
    , m_requestTimeoutMs(requestTimeoutMs)
    , m_bodyBytesPerExtraSecond(bodyBytesPerExtraSecond)
{
}

void ConnectionLimiter::makeRoom()
{
    prune();
    while (m_watches.size() >= m_maxConnections) {
        ConnectionWatch *victim = evictionCandidate();
        if (!victim)
            break;
        m_watches.removeOne(victim);
        victim->close();
    }
}

void ConnectionLimiter::admit(QTcpSocket *socket)
{
    if (!socket || ConnectionWatch::of(socket))
        return;
    makeRoom();
    m_watches.append(new ConnectionWatch(socket, m_requestTimeoutMs, m_bodyBytesPerExtraSecond));
}

int ConnectionLimiter::openConnections()
{
    prune();
    return int(m_watches.size());
}

void ConnectionLimiter::prune()
{
    m_watches.removeIf([](const QPointer<ConnectionWatch> &watch) {
        return !watch || !watch->socket() || watch->socket()->state() == QAbstractSocket::UnconnectedState;
    });
}

ConnectionWatch *ConnectionLimiter::evictionCandidate() const
{
    QHash<QString, int> perAddress;
    for (const QPointer<ConnectionWatch> &watch : m_watches)
        ++perAddress[watch->peer().toString()];
    ConnectionWatch *chosen = nullptr;
    auto rank = [&perAddress](const ConnectionWatch *watch) {
        // Smaller goes first.
        return std::tuple { -perAddress.value(watch->peer().toString()), watch->awaitsAnswer() ? 1 : 0,
            -watch->silentForMs() };
    };
    for (const QPointer<ConnectionWatch> &watch : m_watches)
        if (!chosen || rank(watch) < rank(chosen))
            chosen = watch;
    return chosen;
}

} // namespace qb::webconnector
