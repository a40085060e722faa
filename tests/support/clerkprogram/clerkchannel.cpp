#include "support/clerkprogram/clerkchannel.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tiz::test {

namespace {

    constexpr int kLineWaitMilliseconds = 60 * 1000;

}  // namespace

ClerkChannel::ClerkChannel(int socket) : m_socket(socket)
{
}

ClerkChannel::~ClerkChannel()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool ClerkChannel::tell(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.replace('\n', ' ');
    bytes += '\n';
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(m_socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        sent += written;
    }
    return true;
}

std::optional<QString> ClerkChannel::heard()
{
    const QDeadlineTimer deadline(kLineWaitMilliseconds);
    for (;;) {
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            return line;
        }
        pollfd wanted { m_socket, POLLIN, 0 };
        const int ready = ::poll(&wanted, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        m_pending.append(buffer, got);
    }
}

}  // namespace tiz::test
