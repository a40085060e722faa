#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tiz::bench {

// A TCP forwarder on the loopback address that stands for the network
// between a workstation and its database server: every chunk it passes is
// held back half the round-trip delay in each direction, so a statement
// and its answer cost the whole delay. The delay can change between steps.
class LatencyProxy
{
public:
    // Forwards to the server at targetHost:targetPort.
    LatencyProxy(const QString &targetHost, int targetPort);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy &) = delete;
    LatencyProxy &operator=(const LatencyProxy &) = delete;

    bool isListening() const { return m_listener >= 0; }
    // The loopback port clients connect to.
    int port() const { return m_port; }
    void setDelay(std::chrono::microseconds roundTrip) { m_halfDelayUs = roundTrip.count() / 2; }
    // Client chunks that followed a whole answer from the server (or opened
    // a connection): the exchanges the clients waited for. An answer is
    // whole when the server waits for the client: ready for the next query,
    // asking for a password step or for copied rows. What the server passes
    // on while a long pipeline is still being sent (its buffer filled) is
    // no answer: the client sends on without reading it, so the rest of
    // the pipeline is no turn of its own however the chunks fall.
    long long turns() const { return m_turns; }
    // Writes every turn and the statements sent in it to `path` (appended),
    // to see where a step's round trips go; set before clients connect. An
    // empty path stops it. Also set from TIZ_PROXY_LOG when the proxy
    // starts.
    void logTo(const QString &path);

private:
    struct Link;
    void acceptLoop();
    void pump(int from, int to, bool fromClient, const std::shared_ptr<Link> &link);
    void logClientChunk(Link &link, const char *data, size_t size, bool turn);
    static void noteClientRequests(Link &link, const char *data, size_t size);
    static void readServerChunk(Link &link, const char *data, size_t size);

    QString m_targetHost;
    int m_targetPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<long long> m_halfDelayUs{0};
    std::atomic<long long> m_turns{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_linksMutex;
    std::vector<std::shared_ptr<Link>> m_links;
    std::mutex m_logMutex;
    std::FILE *m_log = nullptr;
};

}  // namespace tiz::bench
