#include "support/latencyproxy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tiz::bench {

namespace {

    using ProxyClock = std::chrono::steady_clock;

    void noDelay(int socket)
    {
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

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

    // Chunks read from one side, each passed on when its delay is over.
    class DelayedQueue
    {
    public:
        void push(ProxyClock::time_point due, std::vector<char> data)
        {
            std::lock_guard lock(m_mutex);
            m_chunks.push_back({ due, std::move(data) });
            m_changed.notify_one();
        }
        void close()
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
            m_changed.notify_one();
        }
        // False once closed and empty.
        bool pop(std::vector<char> &data)
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_closed || !m_chunks.empty(); });
            if (m_chunks.empty())
                return false;
            const ProxyClock::time_point due = m_chunks.front().due;
            lock.unlock();
            std::this_thread::sleep_until(due);
            lock.lock();
            data = std::move(m_chunks.front().data);
            m_chunks.pop_front();
            return true;
        }

    private:
        struct Chunk
        {
            ProxyClock::time_point due;
            std::vector<char> data;
        };
        std::mutex m_mutex;
        std::condition_variable m_changed;
        std::deque<Chunk> m_chunks;
        bool m_closed = false;
    };

}  // namespace

struct LatencyProxy::Link
{
    int client = -1;
    int server = -1;
    std::atomic<bool> serverSpoke{true};  // a first client chunk is a turn
    // The client's start-up messages (no type byte) not yet read whole; the
    // requests for encryption among them are each answered by one byte.
    std::vector<char> clientStart;
    bool clientStarted = false;
    std::atomic<int> negotiationsAsked{0};
    // The server's messages: the header read so far of the next one, and
    // what is left of the body of the current one.
    int negotiationsAnswered = 0;
    char serverHeader[5] = {};
    size_t serverHeaderSize = 0;
    char serverType = 0;
    size_t serverBodyLeft = 0;
    // An encrypted link cannot be read: each server chunk counts as an
    // answer.
    std::atomic<bool> opaque{false};
    std::vector<std::thread> threads;
    // For the log: the client's bytes not yet read as whole messages, and
    // whether its start-up message (which has no type byte) has gone.
    std::vector<char> pending;
    bool started = false;
};

LatencyProxy::LatencyProxy(const QString &targetHost, int targetPort)
    : m_targetHost(targetHost), m_targetPort(targetPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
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
    const QString log = QString::fromLocal8Bit(qgetenv("TIZ_PROXY_LOG"));
    if (!log.isEmpty())
        logTo(log);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

void LatencyProxy::logTo(const QString &path)
{
    std::lock_guard lock(m_logMutex);
    if (m_log)
        std::fclose(m_log);
    m_log = path.isEmpty() ? nullptr : std::fopen(path.toLocal8Bit().constData(), "a");
}

// Reads the client's messages (a type byte and a length each, after the
// start-up message) and logs the text of each query and parse message.
void LatencyProxy::logClientChunk(Link &link, const char *data, size_t size, bool turn)
{
    std::lock_guard lock(m_logMutex);
    if (!m_log)
        return;
    if (turn)
        std::fprintf(m_log, "-- turn %lld\n", m_turns.load());
    link.pending.insert(link.pending.end(), data, data + size);
    auto lengthAt = [&link](size_t at) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(link.pending.data() + at);
        return (size_t(bytes[0]) << 24) | (size_t(bytes[1]) << 16) | (size_t(bytes[2]) << 8) | size_t(bytes[3]);
    };
    size_t at = 0;
    for (;;) {
        if (!link.started) {
            if (link.pending.size() - at < 8)
                break;
            const size_t length = lengthAt(at);
            if (link.pending.size() - at < length)
                break;
            // An encryption request is followed by the real start-up message.
            const size_t code = lengthAt(at + 4);
            link.started = code != 80877103 && code != 80877104;
            at += length;
            continue;
        }
        if (link.pending.size() - at < 5)
            break;
        const char type = link.pending[at];
        const size_t length = lengthAt(at + 1);
        if (link.pending.size() - at < length + 1)
            break;
        const char *body = link.pending.data() + at + 5;
        if (type == 'Q')
            std::fprintf(m_log, "   %s\n", body);
        else if (type == 'P')
            std::fprintf(m_log, "   %s\n", body + std::strlen(body) + 1);
        at += length + 1;
    }
    link.pending.erase(link.pending.begin(), link.pending.begin() + long(at));
    std::fflush(m_log);
}

namespace {

    size_t bigEndian32(const char *at)
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(at);
        return (size_t(bytes[0]) << 24) | (size_t(bytes[1]) << 16) | (size_t(bytes[2]) << 8) | size_t(bytes[3]);
    }

    // The server's messages after which it waits for the client: ready for
    // a query, an authentication step, the start of a copy.
    bool awaitsClient(char type)
    {
        return type == 'Z' || type == 'R' || type == 'G' || type == 'H' || type == 'W';
    }

    constexpr size_t kSslRequest = 80877103;
    constexpr size_t kGssEncRequest = 80877104;

}  // namespace

// Counts the client's requests for encryption before its start-up message:
// the server answers each with a single byte, not a message.
void LatencyProxy::noteClientRequests(Link &link, const char *data, size_t size)
{
    if (link.clientStarted || link.opaque)
        return;
    link.clientStart.insert(link.clientStart.end(), data, data + size);
    size_t at = 0;
    while (!link.clientStarted && link.clientStart.size() - at >= 8) {
        const size_t length = bigEndian32(link.clientStart.data() + at);
        if (length < 8 || link.clientStart.size() - at < length)
            break;
        const size_t code = bigEndian32(link.clientStart.data() + at + 4);
        if (code == kSslRequest || code == kGssEncRequest)
            ++link.negotiationsAsked;
        else
            link.clientStarted = true;
        at += length;
    }
    link.clientStart.erase(link.clientStart.begin(), link.clientStart.begin() + long(at));
    if (link.clientStarted)
        link.clientStart.clear();
}

// Reads the server's messages and marks the link answered when one of them
// leaves the server waiting for the client.
void LatencyProxy::readServerChunk(Link &link, const char *data, size_t size)
{
    const char *end = data + size;
    while (data < end) {
        if (link.opaque) {
            link.serverSpoke = true;
            return;
        }
        if (link.serverHeaderSize == 0 && link.serverBodyLeft == 0
            && link.negotiationsAnswered < link.negotiationsAsked) {
            ++link.negotiationsAnswered;
            if (*data == 'S' || *data == 'G')
                link.opaque = true;
            link.serverSpoke = true;
            ++data;
            continue;
        }
        if (link.serverBodyLeft > 0) {
            const size_t taken = std::min(link.serverBodyLeft, size_t(end - data));
            link.serverBodyLeft -= taken;
            data += taken;
            if (link.serverBodyLeft == 0 && awaitsClient(link.serverType))
                link.serverSpoke = true;
            continue;
        }
        link.serverHeader[link.serverHeaderSize++] = *data++;
        if (link.serverHeaderSize < sizeof link.serverHeader)
            continue;
        link.serverHeaderSize = 0;
        link.serverType = link.serverHeader[0];
        const size_t length = bigEndian32(link.serverHeader + 1);
        link.serverBodyLeft = length > 4 ? length - 4 : 0;
        if (link.serverBodyLeft == 0 && awaitsClient(link.serverType))
            link.serverSpoke = true;
    }
}

LatencyProxy::~LatencyProxy()
{
    m_stopping = true;
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    if (m_listener >= 0)
        ::close(m_listener);
    std::lock_guard lock(m_linksMutex);
    for (const auto &link : m_links) {
        ::shutdown(link->client, SHUT_RDWR);
        ::shutdown(link->server, SHUT_RDWR);
        for (std::thread &thread : link->threads)
            thread.join();
        ::close(link->client);
        ::close(link->server);
    }
    logTo({});
}

void LatencyProxy::acceptLoop()
{
    for (;;) {
        pollfd waiting{ m_listener, POLLIN, 0 };
        if (::poll(&waiting, 1, 100) < 0 || m_stopping)
            return;
        if (!(waiting.revents & POLLIN))
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(uint16_t(m_targetPort));
        inet_pton(AF_INET, m_targetHost.toLatin1().constData(), &target.sin_addr);
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            continue;
        }
        noDelay(client);
        noDelay(server);
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = server;
        link->threads.emplace_back([this, link] { pump(link->client, link->server, true, link); });
        link->threads.emplace_back([this, link] { pump(link->server, link->client, false, link); });
        std::lock_guard lock(m_linksMutex);
        m_links.push_back(link);
    }
}

// Reads one direction and passes each chunk on after half the delay; a
// writer of its own keeps chunks that follow closely from adding up.
void LatencyProxy::pump(int from, int to, bool fromClient, const std::shared_ptr<Link> &link)
{
    DelayedQueue queue;
    std::thread writer([&queue, to] {
        std::vector<char> data;
        while (queue.pop(data))
            if (!writeAll(to, data.data(), data.size()))
                break;
        ::shutdown(to, SHUT_WR);
    });
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t read = ::recv(from, buffer.data(), buffer.size(), 0);
        if (read <= 0)
            break;
        if (fromClient) {
            const bool turn = link->serverSpoke.exchange(false);
            if (turn)
                ++m_turns;
            noteClientRequests(*link, buffer.data(), size_t(read));
            logClientChunk(*link, buffer.data(), size_t(read), turn);
        } else {
            readServerChunk(*link, buffer.data(), size_t(read));
        }
        queue.push(ProxyClock::now() + std::chrono::microseconds(m_halfDelayUs.load()),
                   std::vector<char>(buffer.begin(), buffer.begin() + read));
    }
    queue.close();
    writer.join();
}

}  // namespace tiz::bench
