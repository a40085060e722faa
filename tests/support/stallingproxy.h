#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tiz::test {

// A TCP forwarder on the loopback address that stands for a link or a
// server that stops answering without closing the connection (a stalled
// VPN, a frozen server process): told to hold a direction, it keeps the
// connections open and passes nothing more that way; what it read is lost,
// as on a link that drops it. A side that closes closes its partner, as a
// server notices a client that is gone.
class StallingProxy
{
public:
    StallingProxy(const QString &targetHost, int targetPort);
    ~StallingProxy();
    StallingProxy(const StallingProxy &) = delete;
    StallingProxy &operator=(const StallingProxy &) = delete;

    bool isListening() const { return m_listener >= 0; }
    int port() const { return m_port; }

    // Nothing more reaches the server / the client; connections made from
    // now on are held the same way.
    void holdToServer(bool hold) { m_holdToServer = hold; }
    void holdToClient(bool hold) { m_holdToClient = hold; }
    void forwardAll();
    // A client that leaves is not passed on: its server session stays as
    // the client left it, as behind a link that dropped, until the proxy
    // goes.
    void keepServerSessions(bool keep) { m_keepServerSessions = keep; }
    // The first client message holding `text` (a statement's words) stops
    // the forwarding: with `reachesServer` the server gets that message and
    // its answer is held (the answer is lost), otherwise the message is
    // lost and nothing more goes either way.
    void holdAtClientText(const QByteArray &text, bool reachesServer);
    // The connections the client made through the proxy so far: a client
    // that tries to open its connection again shows here.
    int accepted() const { return m_accepted; }

private:
    struct Link;
    void acceptLoop();
    void pump(int from, int to, bool fromClient);
    bool passesTrigger(const char *data, size_t size);

    QString m_targetHost;
    int m_targetPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_holdToServer{false};
    std::atomic<bool> m_holdToClient{false};
    std::atomic<bool> m_keepServerSessions{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_accepted{0};
    std::mutex m_triggerMutex;
    QByteArray m_trigger;
    bool m_triggerReachesServer = false;
    std::thread m_acceptor;
    std::mutex m_linksMutex;
    std::vector<std::shared_ptr<Link>> m_links;
};

}  // namespace tiz::test
