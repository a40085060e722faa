#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tiz::db {

// Gives up on a server that stops answering without closing the connection
// (a frozen server process, a stalled link): while armed, a helper thread
// waits for the deadline and then shuts the socket down, so the call waiting
// on the answer returns with a broken connection instead of waiting on.
// Keepalives do not help there: the far machine still acknowledges.
class AnswerWatch
{
public:
    AnswerWatch() = default;
    ~AnswerWatch();
    AnswerWatch(const AnswerWatch &) = delete;
    AnswerWatch &operator=(const AnswerWatch &) = delete;

    // From now the answer on `socket` is awaited for at most `limit`.
    void arm(int socket, std::chrono::milliseconds limit);
    // The answer came (or the wait ended otherwise).
    void disarm();
    // Whether the latest armed wait ran out; cleared by the next arm().
    bool ranOut() const;
    // The connection was opened again: the wait that ran out is history.
    void forget();

private:
    void watch();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    bool m_armed = false;
    bool m_ranOut = false;
    bool m_ending = false;
    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace tiz::db
