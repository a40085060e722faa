#include "support/latencyproxy.h"

#include <arpa/inet.h>
#include <condition_variable>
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
    std::vector<std::thread> threads;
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
    m_acceptor = std::thread([this] { acceptLoop(); });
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
            if (link->serverSpoke.exchange(false))
                ++m_turns;
        } else {
            link->serverSpoke = true;
        }
        queue.push(ProxyClock::now() + std::chrono::microseconds(m_halfDelayUs.load()),
                   std::vector<char>(buffer.begin(), buffer.begin() + read));
    }
    queue.close();
    writer.join();
}

}  // namespace tiz::bench
