#include "platform/db/statements/answerwatch_p.h"

#include <sys/socket.h>

namespace tiz::db {

AnswerWatch::~AnswerWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void AnswerWatch::arm(int socket, std::chrono::milliseconds limit)
{
    std::lock_guard lock(m_mutex);
    m_socket = socket;
    m_deadline = std::chrono::steady_clock::now() + limit;
    m_armed = true;
    m_ranOut = false;
    // Started with the first wait: most connections are to files or short.
    // It first sleeps until this deadline (it reads it when it starts).
    if (!m_thread.joinable()) {
        m_sleepsUntil = m_deadline;
        m_thread = std::thread([this] { watch(); });
    } else if (m_deadline < m_sleepsUntil) {
        ++m_wakeups;
        m_changed.notify_all();
    }
}

void AnswerWatch::disarm()
{
    // The helper finds it disarmed when it wakes at its time.
    std::lock_guard lock(m_mutex);
    m_armed = false;
}

bool AnswerWatch::ranOut() const
{
    std::lock_guard lock(m_mutex);
    return m_ranOut;
}

void AnswerWatch::forget()
{
    std::lock_guard lock(m_mutex);
    m_ranOut = false;
}

long AnswerWatch::wakeups() const
{
    std::lock_guard lock(m_mutex);
    return m_wakeups;
}

bool AnswerWatch::sleepsToLatestDeadline() const
{
    std::lock_guard lock(m_mutex);
    return m_asleep && m_sleepsUntil == m_deadline;
}

void AnswerWatch::watch()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        // Until the latest deadline, armed or not: the next arm() sets a
        // later one, and wakes it only for an earlier. Re-read after.
        if (Clock::now() < m_deadline) {
            m_sleepsUntil = m_deadline;
            m_asleep = true;
            m_changed.wait_until(lock, m_deadline);
            m_asleep = false;
            continue;
        }
        if (!m_armed) {
            m_sleepsUntil = Clock::time_point::max();
            m_asleep = true;
            m_changed.wait(lock);
            m_asleep = false;
            continue;
        }
        // The socket stays open (the connection owns it); shut down, the
        // waiting call sees the connection end at once.
        ::shutdown(m_socket, SHUT_RDWR);
        m_armed = false;
        m_ranOut = true;
    }
}

}  // namespace tiz::db
