#pragma once

#include <QAbstractSocket>
#include <QHostAddress>
#include <QString>

// Names, addresses and error texts of the mail client's network access.
// Error codes are the classic socket error numbers (10061 = connection
// refused ...), which the mail window shows with their texts.
namespace WSKSOCK {

// The address of a dotted IPv4 text or of a host name; a null address when
// the name does not resolve. Blocks while the name is looked up.
QHostAddress GetHostAddress(const QString &host);
// Dotted text of an address; "255.255.255.255" for no address.
QString AddressToText(const QHostAddress &address);
QString HostAddressText(const QString &host);
// This computer's host name; "Unknown" when it has none.
QString LocalHostName();
QString LocalHostAddress();
// The characters before the first "@"; the whole text without "@".
QString AddressUserPart(const QString &address);
// The text of a socket error number; "" for a number without one.
QString SocketErrorText(int errorCode);
// The socket error number of a Qt socket error; 0 when there is none.
int SocketErrorCode(QAbstractSocket::SocketError error);

}  // namespace WSKSOCK
