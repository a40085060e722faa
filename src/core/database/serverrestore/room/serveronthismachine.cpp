#include "core/database/serverrestore/room/serveronthismachine.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/process/processstatus.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace Module1 {

namespace {

    struct SessionEnd
    {
        QHostAddress address;
        quint16 port = 0;

        bool operator==(const SessionEnd &other) const
        {
            return port == other.port
                && address.isEqual(other.address, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertLocalHost);
        }
    };

    std::optional<SessionEnd> sessionEndOf(const sockaddr_storage &where)
    {
        if (where.ss_family == AF_INET) {
            const auto &v4 = reinterpret_cast<const sockaddr_in &>(where);
            return SessionEnd { QHostAddress(ntohl(v4.sin_addr.s_addr)), ntohs(v4.sin_port) };
        }
        if (where.ss_family == AF_INET6) {
            const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(where);
            return SessionEnd { QHostAddress(v6.sin6_addr.s6_addr), ntohs(v6.sin6_port) };
        }
        return std::nullopt;
    }

    // An address as /proc/net/tcp and tcp6 write it: the bytes of each
    // 32-bit word as this machine holds it, in hexadecimal, then the port.
    std::optional<SessionEnd> sessionEndOfProcText(const QByteArray &text)
    {
        const QList<QByteArray> parts = text.split(':');
        if (parts.size() != 2)
            return std::nullopt;
        bool portRead = false;
        const quint16 port = quint16(parts.at(1).toUShort(&portRead, 16));
        const QByteArray hex = parts.at(0);
        if (!portRead || (hex.size() != 8 && hex.size() != 32))
            return std::nullopt;
        quint8 bytes[16] = {};
        for (int word = 0; word < hex.size() / 8; ++word) {
            bool read = false;
            const quint32 value = hex.mid(word * 8, 8).toUInt(&read, 16);
            if (!read)
                return std::nullopt;
            std::memcpy(bytes + word * 4, &value, 4);
        }
        if (hex.size() == 8) {
            quint32 v4 = 0;
            std::memcpy(&v4, bytes, 4);
            return SessionEnd { QHostAddress(ntohl(v4)), port };
        }
        return SessionEnd { QHostAddress(bytes), port };
    }

    // The account owning the socket of this machine whose own end is
    // `local` and whose other end is `remote`, connected; none when this
    // machine has no such socket.
    std::optional<uid_t> sessionSocketOwner(const SessionEnd &local, const SessionEnd &remote)
    {
        constexpr int kLocal = 1;
        constexpr int kRemote = 2;
        constexpr int kState = 3;
        constexpr int kOwner = 7;
        const QByteArray kEstablished("01");
        for (const char *table : { "/proc/net/tcp", "/proc/net/tcp6" }) {
            QFile file(QString::fromLatin1(table));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Read whole: the system's files tell no size before they are
            // read. The first line is the heading.
            const QList<QByteArray> lines = file.readAll().split('\n');
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
                if (fields.size() <= kOwner || fields.at(kState) != kEstablished)
                    continue;
                const std::optional<SessionEnd> own = sessionEndOfProcText(fields.at(kLocal));
                const std::optional<SessionEnd> other = sessionEndOfProcText(fields.at(kRemote));
                if (own && other && *own == local && *other == remote)
                    return uid_t(fields.at(kOwner).toUInt());
            }
        }
        return std::nullopt;
    }

    // The account of a process of this machine, and its parent; none when
    // no process of that number is seen here.
    struct SeenProcess
    {
        uid_t account = 0;
        qint64 parent = 0;
    };
    std::optional<SeenProcess> seenProcess(qint64 pid)
    {
        struct stat info {};
        const std::optional<QList<QByteArray>> fields = tiz::ProcessStatus::fieldsOf(pid);
        // The folder of a process is its account's; after its state comes
        // its parent.
        if (!fields || fields->size() < 2
            || ::stat(QFile::encodeName(QStringLiteral("/proc/%1").arg(pid)).constData(), &info) != 0)
            return std::nullopt;
        return SeenProcess { info.st_uid, fields->at(1).toLongLong() };
    }

    struct SessionAsServed
    {
        std::optional<SessionEnd> served; // the server's end, as it says
        std::optional<SessionEnd> client; // this end, as the server sees it
        qint64 sessionPid = 0;
    };

    std::optional<SessionAsServed> sessionAsServed(tiz::db::Connection &session, QString *error)
    {
        tiz::db::Statement ends = session.prepare(
            QStringLiteral("SELECT host(inet_server_addr()), inet_server_port(), host(inet_client_addr()), "
                           "inet_client_port(), pg_backend_pid()"),
            tiz::db::Connection::StatementUse::Once);
        if (!ends.isValid() || !ends.exec() || !ends.next()) {
            *error = QStringLiteral("The server's free room cannot be read: ")
                + tiz::errorDescriptions(session.errors());
            return std::nullopt;
        }
        SessionAsServed view;
        if (!ends.value(0).isEmptyOrNull())
            view.served = SessionEnd { QHostAddress(ends.value(0).toText()), quint16(ends.value(1).toInteger()) };
        if (!ends.value(2).isEmptyOrNull())
            view.client = SessionEnd { QHostAddress(ends.value(2).toText()), quint16(ends.value(3).toInteger()) };
        view.sessionPid = ends.value(4).toInteger();
        ends.finish();
        return view;
    }

    const QString kNotThisMachines = QStringLiteral("the server is not known to run on this machine");

} // namespace

namespace {

    // This program's open sockets of a family (AF_UNIX, or the two of TCP).
    QList<int> ownSockets(bool local)
    {
        QList<int> sockets;
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &name : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            bool number = false;
            const int descriptor = name.toInt(&number);
            struct stat info {};
            if (!number || ::fstat(descriptor, &info) != 0 || !S_ISSOCK(info.st_mode))
                continue;
            sockaddr_storage where {};
            socklen_t size = sizeof where;
            if (::getsockname(descriptor, reinterpret_cast<sockaddr *>(&where), &size) != 0)
                continue;
            if (local ? where.ss_family == AF_UNIX : where.ss_family == AF_INET || where.ss_family == AF_INET6)
                sockets << descriptor;
        }
        return sockets;
    }

    std::optional<SessionEnd> endOfSocket(int descriptor, bool peer)
    {
        sockaddr_storage where {};
        socklen_t size = sizeof where;
        const int read = peer ? ::getpeername(descriptor, reinterpret_cast<sockaddr *>(&where), &size)
                              : ::getsockname(descriptor, reinterpret_cast<sockaddr *>(&where), &size);
        return read == 0 ? sessionEndOf(where) : std::nullopt;
    }

    // Over a local socket: the kernel names the process at the other end of
    // each of this program's sockets (the one that listens); the server's
    // process of the session must be a child of one of them, of the same
    // account.
    std::optional<uid_t> accountOverLocalSocket(const std::optional<SeenProcess> &sessionProcess)
    {
        if (!sessionProcess)
            return std::nullopt;
        for (const int descriptor : ownSockets(true)) {
            ucred peer {};
            socklen_t size = sizeof peer;
            if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0
                && sessionProcess->parent == peer.pid && sessionProcess->account == peer.uid)
                return peer.uid;
        }
        return std::nullopt;
    }

    // Over TCP: this program's socket of the session is the one whose ends
    // the server names; the server's end of it must be a socket of this
    // machine, owned by the account of the session's process here.
    std::optional<uid_t> accountOverTcp(const SessionAsServed &view, const std::optional<SeenProcess> &sessionProcess)
    {
        if (!view.served || !view.client || !sessionProcess)
            return std::nullopt;
        for (const int descriptor : ownSockets(false)) {
            const std::optional<SessionEnd> here = endOfSocket(descriptor, false);
            const std::optional<SessionEnd> there = endOfSocket(descriptor, true);
            if (!here || !there || !(*here == *view.client) || !(*there == *view.served))
                continue;
            const std::optional<uid_t> owner = sessionSocketOwner(*there, *here);
            if (owner && sessionProcess->account == *owner)
                return owner;
        }
        return std::nullopt;
    }

} // namespace

std::optional<uid_t> ServerOnThisMachine::account(tiz::db::Connection &session, QString *whyNot, QString *error)
{
    whyNot->clear();
    error->clear();
    const std::optional<SessionAsServed> view = sessionAsServed(session, error);
    if (!view)
        return std::nullopt;
    const std::optional<SeenProcess> sessionProcess = seenProcess(view->sessionPid);
    // The server names no address of a session over a local socket.
    const std::optional<uid_t> account
        = view->served ? accountOverTcp(*view, sessionProcess) : accountOverLocalSocket(sessionProcess);
    if (!account)
        *whyNot = kNotThisMachines;
    return account;
}

} // namespace Module1
