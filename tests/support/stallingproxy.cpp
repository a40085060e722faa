/*
 * Runs a TCP forwarder on a loopback port the system picks, joining each accepted client to a
 * fresh connection to the target. Each Link holds the pair of sockets and two pump threads, one
 * per direction; each pump forwards chunks of up to 64 KiB unless its direction's hold flag is
 * set. The client-side pump also checks the one-shot text trigger, which sets the holds under
 * m_triggerMutex. The hold flags are atomics read once per chunk, so changing them affects running
 * links at their next read. The destructor stops the acceptor first, then shuts down every link,
 * joins its threads and closes its sockets.
 */
#include "support/stallingproxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tiz::test {

namespace {

    // Loops because send may write fewer bytes than asked. MSG_NOSIGNAL makes a vanished peer
    // return an error instead of raising SIGPIPE, which would end the test program. A zero or
    // negative result stops the copy and returns false.
    bool writeAll(int socket, const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::send(socket, data, size, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            data += written;
            size -= size_t(written);
        }
        return true;
    }

}  // namespace

struct StallingProxy::Link
{
    int client = -1;
    int server = -1;
    // The client-to-server pump comes first and the server-to-client pump second; only the
    // destructor joins them.
    std::vector<std::thread> threads;
};

StallingProxy::StallingProxy(const QString &targetHost, int targetPort)
    : m_targetHost(targetHost), m_targetPort(targetPort)
{
    // The zeroed address has port 0, so bind takes a free port and getsockname reads it back. If
    // any step fails, m_listener is left at -1, which isListening reports, and no acceptor thread
    // starts.
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

StallingProxy::~StallingProxy()
{
    // Set first so the acceptor's poll, which wakes every 50 ms, notices it and returns. The
    // listener is closed only after the join, so the loop never polls a closed descriptor.
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    if (m_listener >= 0)
        ::close(m_listener);
    // The acceptor is already joined, so no link is added while this runs. Shutting both sockets
    // down makes the pumps' blocked recv return, so the joins finish. Closing comes after the
    // joins so no pump uses a closed descriptor.
    std::lock_guard lock(m_linksMutex);
    for (const auto &link : m_links) {
        ::shutdown(link->client, SHUT_RDWR);
        ::shutdown(link->server, SHUT_RDWR);
        for (std::thread &thread : link->threads)
            thread.join();
        ::close(link->client);
        ::close(link->server);
    }
}

void StallingProxy::acceptLoop()
{
    while (!m_stopping) {
        pollfd waiting{ m_listener, POLLIN, 0 };
        // The 50 ms timeout bounds how long the destructor waits for m_stopping to be seen. A poll
        // error or a failed accept ends the loop for good.
        if (::poll(&waiting, 1, 50) < 0)
            return;
        if (!(waiting.revents & POLLIN))
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        // Counted before the target is reached, so a client whose target connection fails still
        // counts.
        ++m_accepted;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(uint16_t(m_targetPort));
        // The host is read as a numeric IPv4 address.
        inet_pton(AF_INET, m_targetHost.toLatin1().constData(), &target.sin_addr);
        // When the target cannot be reached, the client is closed at once and the loop waits for
        // the next one.
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            continue;
        }
        const int on = 1;
        // Without Nagle batching, small messages go out at once, close to how the sender wrote
        // them.
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = server;
        // Each lambda holds the shared_ptr, so the Link stays alive for its threads.
        link->threads.emplace_back([this, link] { pump(link->client, link->server, true); });
        link->threads.emplace_back([this, link] { pump(link->server, link->client, false); });
        std::lock_guard lock(m_linksMutex);
        m_links.push_back(link);
    }
}

void StallingProxy::forwardAll()
{
    // Clears the trigger and both holds under the same mutex passesTrigger uses, so a chunk being
    // checked cannot set a hold again after this returns.
    std::lock_guard lock(m_triggerMutex);
    m_trigger.clear();
    m_holdToServer = false;
    m_holdToClient = false;
}

void StallingProxy::holdAtClientText(const QByteArray &text, bool reachesServer)
{
    // Replaces any earlier trigger that has not fired yet; holds already set stay as they are.
    std::lock_guard lock(m_triggerMutex);
    m_trigger = text;
    m_triggerReachesServer = reachesServer;
}

// False when the chunk sets off the hold and is itself lost.
bool StallingProxy::passesTrigger(const char *data, size_t size)
{
    std::lock_guard lock(m_triggerMutex);
    // Each chunk is searched alone, so a text split across two recv calls is not found.
    // fromRawData searches the buffer without copying it.
    if (m_trigger.isEmpty() || !QByteArray::fromRawData(data, qsizetype(size)).contains(m_trigger))
        return true;
    // Cleared so the trigger fires once. With reachesServer true, the matching chunk is forwarded
    // and only server replies are dropped. With it false, the chunk is dropped and both directions
    // are held.
    m_trigger.clear();
    m_holdToClient = true;
    if (m_triggerReachesServer)
        return true;
    m_holdToServer = true;
    return false;
}

// Reads one side and passes what it read to the other unless that direction
// is held; when the side closes, the other is closed too (a client's leaving
// not while server sessions are kept).
void StallingProxy::pump(int from, int to, bool fromClient)
{
    // The client pump obeys m_holdToServer and the server pump obeys m_holdToClient.
    const std::atomic<bool> &hold = fromClient ? m_holdToServer : m_holdToClient;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t read = ::recv(from, buffer.data(), buffer.size(), 0);
        if (read <= 0)
            break;
        // Held data is read and dropped, not buffered, so lifting a hold later does not replay it.
        // The trigger is checked only on client data and only while that direction is not held.
        if (hold || (fromClient && !passesTrigger(buffer.data(), size_t(read))))
            continue;
        if (!writeAll(to, buffer.data(), size_t(read)))
            break;
    }
    // When the client leaves with keepServerSessions set, the server socket stays open until the
    // destructor. Otherwise, shutting `to` down makes the partner pump's recv return so it ends as
    // well.
    if (fromClient && m_keepServerSessions)
        return;
    ::shutdown(to, SHUT_RDWR);
}

}  // namespace tiz::test
