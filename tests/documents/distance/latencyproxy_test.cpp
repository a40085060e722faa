// The proxy's count of round trips follows what the client waited for, not
// how the bytes fall into chunks: a server standing in for PostgreSQL
// answers each piece the test's client sends, and the client sends its
// next piece only once that answer has reached it.

#include "support/latencyproxy.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

std::string message(char type, const std::string &body)
{
    const uint32_t length = htonl(uint32_t(body.size() + 4));
    std::string bytes(1, type);
    bytes.append(reinterpret_cast<const char *>(&length), 4);
    return bytes + body;
}

// A message without a type byte, as a client's first ones are.
std::string untyped(uint32_t code, const std::string &body)
{
    const uint32_t length = htonl(uint32_t(body.size() + 8));
    const uint32_t networkCode = htonl(code);
    std::string bytes(reinterpret_cast<const char *>(&length), 4);
    bytes.append(reinterpret_cast<const char *>(&networkCode), 4);
    return bytes + body;
}

const std::string kReady = message('Z', "I");

class Socket
{
public:
    explicit Socket(int handle = -1) : m_handle(handle)
    {
        // Only keeps a fault from hanging the test.
        timeval guard{ 30, 0 };
        if (m_handle >= 0)
            setsockopt(m_handle, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    }
    ~Socket()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int handle() const { return m_handle; }
    void send(const std::string &bytes) const
    {
        ASSERT_EQ(::send(m_handle, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Waits until `bytes` have come, and says they are those.
    void receive(const std::string &bytes) const
    {
        std::string got(bytes.size(), '\0');
        size_t at = 0;
        while (at < got.size()) {
            const ssize_t read = ::recv(m_handle, got.data() + at, got.size() - at, 0);
            ASSERT_GT(read, 0);
            at += size_t(read);
        }
        EXPECT_EQ(got, bytes);
    }

private:
    int m_handle;
};

int loopbackListener(int &port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0
        || getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return listener;
}

int connectTo(int port)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(client);
        return -1;
    }
    return client;
}

// The client's piece goes through to the server; the turns counted then.
long long sent(const Socket &client, const Socket &server, const tiz::bench::LatencyProxy &proxy,
               const std::string &piece)
{
    client.send(piece);
    server.receive(piece);
    return proxy.turns();
}

TEST(LatencyProxyTest, CountsTheAnswersTheClientWaitedForHoweverTheChunksFall)
{
    int serverPort = 0;
    const Socket listener(loopbackListener(serverPort));
    ASSERT_GE(listener.handle(), 0);
    tiz::bench::LatencyProxy proxy(QStringLiteral("127.0.0.1"), serverPort);
    ASSERT_TRUE(proxy.isListening());
    const Socket client(connectTo(proxy.port()));
    ASSERT_GE(client.handle(), 0);
    const Socket server(::accept(listener.handle(), nullptr, nullptr));
    ASSERT_GE(server.handle(), 0);

    // The request for encryption, answered by one byte, then the start-up
    // and the server ready.
    EXPECT_EQ(sent(client, server, proxy, untyped(80877103, {})), 1);
    server.send("N");
    client.receive("N");
    EXPECT_EQ(sent(client, server, proxy, untyped(196608, std::string("user\0u\0\0", 8))), 2);
    const std::string authenticated = message('R', std::string(4, '\0')) + kReady;
    server.send(authenticated);
    client.receive(authenticated);

    // A pipeline sent in two pieces: the server's first results reach the
    // client before its second piece, which the client sends without
    // waiting for them.
    const std::string firstResults = message('1', {}) + message('2', {}) + message('C', std::string("SELECT 1\0", 9));
    EXPECT_EQ(sent(client, server, proxy, message('P', std::string(20, 'a'))), 3);
    server.send(firstResults);
    client.receive(firstResults);
    EXPECT_EQ(sent(client, server, proxy, message('P', std::string(20, 'b')) + message('S', {})), 3);

    // The answer's end split between chunks: what comes before its last
    // byte is no whole answer.
    server.send(firstResults + kReady.substr(0, 3));
    client.receive(firstResults + kReady.substr(0, 3));
    EXPECT_EQ(sent(client, server, proxy, message('P', std::string(20, 'c'))), 3);
    server.send(kReady.substr(3));
    client.receive(kReady.substr(3));
    EXPECT_EQ(sent(client, server, proxy, message('Q', std::string("SELECT 2\0", 9))), 4);
}

}  // namespace
