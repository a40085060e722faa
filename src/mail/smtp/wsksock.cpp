#include "mail/smtp/wsksock.h"

#include <QHostInfo>

#include <algorithm>
#include <iterator>

namespace WSKSOCK {

namespace {

struct ErrorText
{
    int code;
    const char *text;
};

constexpr ErrorText kErrorTexts[] = {
    {10004, "Interrupted system call."},
    {10009, "Bad file number."},
    {10013, "Permission Denied."},
    {10014, "Bad Address."},
    {10022, "Invalid Argument."},
    {10024, "Too many open files."},
    {10035, "Operation would block."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on nonsocket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Protocol not available."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported on socket."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Can't assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Network dropped connection."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Can't send after socket shutdown."},
    {10059, "Too many references: can't splice."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10062, "Too many levels of symbolic links."},
    {10063, "File name too long."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10066, "Directory not empty."},
    {10067, "Too many processes."},
    {10068, "Too many users."},
    {10069, "Disk quota exceeded."},
    {10070, "Stale NFS file handle."},
    {10071, "Too many levels of remote in path."},
    {10091, "Network subsystem is unusable."},
    {10092, "Winsock DLL cannot support this application."},
    {10093, "Winsock not initialized."},
    {10101, "Disconnect."},
    {11001, "Host not found."},
    {11002, "Nonauthoritative host not found."},
    {11003, "Nonrecoverable error."},
    {11004, "Valid name, no data record of requested type."},
};

struct QtErrorCode
{
    QAbstractSocket::SocketError error;
    int code;
};

// Qt errors not listed here, such as SslHandshakeFailedError, map to 0.
constexpr QtErrorCode kQtErrorCodes[] = {
    {QAbstractSocket::ConnectionRefusedError, 10061},
    {QAbstractSocket::RemoteHostClosedError, 10101},
    {QAbstractSocket::HostNotFoundError, 11001},
    {QAbstractSocket::SocketAccessError, 10013},
    {QAbstractSocket::SocketResourceError, 10055},
    {QAbstractSocket::SocketTimeoutError, 10060},
    {QAbstractSocket::DatagramTooLargeError, 10040},
    {QAbstractSocket::NetworkError, 10050},
    {QAbstractSocket::AddressInUseError, 10048},
    {QAbstractSocket::SocketAddressNotAvailableError, 10049},
    {QAbstractSocket::UnsupportedSocketOperationError, 10045},
    {QAbstractSocket::UnfinishedSocketOperationError, 10036},
    {QAbstractSocket::OperationError, 10057},
    {QAbstractSocket::TemporaryError, 10035},
};

}  // namespace

QHostAddress GetHostAddress(const QString &host)
{
    // "255.255.255.255" is the mark for no address, so it is looked up as a name.
    QHostAddress dotted;
    // IPv6 text parses but is not IPv4, so it falls through to the name lookup with the same
    // string.
    if (dotted.setAddress(host.trimmed()) && dotted.protocol() == QAbstractSocket::IPv4Protocol
        && dotted != QHostAddress(QHostAddress::Broadcast))
        return dotted;
    // QHostInfo::fromName blocks until the lookup ends; a failed lookup gives a null address.
    const QHostInfo info = QHostInfo::fromName(host.trimmed());
    if (info.error() != QHostInfo::NoError)
        return {};
    const QList<QHostAddress> addresses = info.addresses();
    // The first IPv4 address is preferred; otherwise the first address of any kind, and a null
    // address when there is none.
    const auto ipv4 = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress &a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    if (ipv4 != addresses.end())
        return *ipv4;
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

QString AddressToText(const QHostAddress &address)
{
    const QString text = address.isNull() ? QString() : address.toString();
    return text.isEmpty() ? QStringLiteral("255.255.255.255") : text.left(32);
}

QString HostAddressText(const QString &host)
{
    return AddressToText(GetHostAddress(host));
}

QString LocalHostName()
{
    const QString name = QHostInfo::localHostName();
    // An empty host name becomes "Unknown", which LocalHostAddress() then looks up like any other
    // name.
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString LocalHostAddress()
{
    return HostAddressText(LocalHostName());
}

QString AddressUserPart(const QString &address)
{
    // Everything before the first "@": "user@x@y" gives "user"; text without "@" comes back whole.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? address : address.left(at);
}

QString SocketErrorText(int errorCode)
{
    const auto found = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                    [errorCode](const ErrorText &e) { return e.code == errorCode; });
    // A linear search; a number with no entry, 0 included, gives an empty string.
    return found == std::end(kErrorTexts) ? QString() : QString::fromLatin1(found->text);
}

int SocketErrorCode(QAbstractSocket::SocketError error)
{
    const auto found = std::find_if(std::begin(kQtErrorCodes), std::end(kQtErrorCodes),
                                    [error](const QtErrorCode &e) { return e.error == error; });
    return found == std::end(kQtErrorCodes) ? 0 : found->code;
}

}  // namespace WSKSOCK
