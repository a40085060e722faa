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
//
// Arming and disarming happen at every exchange with the server, so they
// do not wake the helper: it sleeps until the earliest deadline it knows
// and, woken there, sleeps on to a later one the next exchange set. It is
// woken only when a new deadline comes before the moment it sleeps to.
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
    // How often a call has woken the helper; for tests.
    long wakeups() const;
    // Whether the helper sleeps now until the latest deadline armed; for
    // tests (it sets the moment and sleeps under the one lock).
    bool sleepsToLatestDeadline() const;

private:
    void watch();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    bool m_armed = false;
    bool m_ranOut = false;
    bool m_ending = false;
    bool m_asleep = false;  // the helper waits on m_changed
    int m_socket = -1;
    long m_wakeups = 0;
    std::chrono::steady_clock::time_point m_deadline;
    // When the helper wakes next unless notified; max() once the last
    // deadline passed with the wait ended, until the next arm().
    std::chrono::steady_clock::time_point m_sleepsUntil = std::chrono::steady_clock::time_point::max();
};

}  // namespace tiz::db
