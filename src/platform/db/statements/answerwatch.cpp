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
    if (!m_thread.joinable())
        m_thread = std::thread([this] { watch(); });
    m_changed.notify_all();
}

void AnswerWatch::disarm()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
    m_changed.notify_all();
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

void AnswerWatch::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::no_timeout)
            continue;  // re-read: disarmed, armed anew or ending
        if (!m_armed || std::chrono::steady_clock::now() < m_deadline)
            continue;
        // The socket stays open (the connection owns it); shut down, the
        // waiting call sees the connection end at once.
        ::shutdown(m_socket, SHUT_RDWR);
        m_armed = false;
        m_ranOut = true;
    }
}

}  // namespace tiz::db
