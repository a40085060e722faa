/*
 * Drives one SMTP delivery as a state machine fed by MailSocket signals. Each complete server
 * reply moves m_state one step and sends the next command: greeting, optional STARTTLS and AUTH
 * LOGIN, MAIL FROM, RCPT TO, DATA, the message and QUIT. run() starts it and blocks in EventWait
 * until the state is Ended, which only end() and the reply accepting the message set. Every send,
 * receive and write notification refreshes one activity time, and more than 40 seconds without
 * activity counts as a timeout. Errors go through fail(), which keeps the text, aborts the socket
 * and reports it.
 */
#include "mail/smtp/smtpconversation.h"

#include "mail/smtp/eventwait.h"
#include "mail/message/mdlbase64.h"
#include "mail/smtp/wsksock.h"
#include "platform/ui/clock.h"

#include <QHostInfo>
#include <QMetaObject>

namespace tiz::mail {

namespace {

const QString kTimedOut = QStringLiteral("SMTP service error, timed out while waiting for response");

// Replies that move the conversation on in some state; in any other state
// they are let pass. Every other reply ends the conversation.
bool isPositiveStep(int code)
{
    return code == 235 || code == 250 || code == 251 || code == 334 || code == 354;
}

// EHLO names this machine (RFC 5321), never the user.
QByteArray greetingName()
{
    const QString name = QHostInfo::localHostName().trimmed();
    return name.isEmpty() ? QByteArray("localhost") : name.toUtf8();
}

}  // namespace

SmtpConversation::SmtpConversation(SmtpSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings))
{
    connect(&m_socket, &MailSocket::connected, this, [this] {
        noteActivity();
        m_connected = true;
    });
    connect(&m_socket, &MailSocket::dataArrived, this, &SmtpConversation::onData);
    connect(&m_socket, &MailSocket::bytesSent, this, &SmtpConversation::noteActivity);
    connect(&m_socket, &MailSocket::encrypted, this, &SmtpConversation::onEncrypted);
    connect(&m_socket, &MailSocket::closed, this, &SmtpConversation::onClosed);
    connect(&m_socket, &MailSocket::failed, this, &SmtpConversation::onFailed);
}

bool SmtpConversation::run(const QString &recipient, const QList<MessageSegment> &message)
{
    m_recipient = recipient.trimmed();
    m_message = message;
    m_errorText.clear();
    m_sent = false;
    m_connected = false;
    m_reader.clear();
    // All per-message state is reset here; the stuffer must start at a line start for the first
    // byte of the message.
    m_stuffer = DotStuffer();
    m_state = AwaitingGreeting;
    noteActivity();

    m_socket.open(m_settings.server.trimmed(), m_settings.port);
    const auto expired = [this] { return timedOut(); };
    // First wait: for the TCP connection or an early failure; a timeout here fails the run with
    // kTimedOut.
    if (!EventWait::until([this] { return m_connected || m_state == Ended; }, expired))
        fail(kTimedOut);
    if (m_state == Ended)
        return false;

    emit statusChanged(QStringLiteral("Connected to ") + m_settings.server);
    emit progressChanged(0, 10);
    // Second wait: the greeting and the whole exchange run from socket notifications until Ended.
    if (!EventWait::until([this] { return m_state == Ended; }, expired))
        fail(kTimedOut);
    return m_sent;
}

void SmtpConversation::abort()
{
    if (m_state != Ended)
        end();
}

void SmtpConversation::onData(const QByteArray &bytes)
{
    noteActivity();
    emit serverText(QString::fromUtf8(bytes));
    // One read may complete several replies; once one of them ends the conversation, the rest are
    // dropped.
    for (const SmtpReply &reply : m_reader.feed(bytes)) {
        if (m_state == Ended)
            return;
        onReply(reply);
    }
}

void SmtpConversation::onReply(const SmtpReply &reply)
{
    const int code = reply.code;
    // The server also answers STARTTLS with 220, so the state decides between starting TLS and
    // treating it as a greeting.
    if (code == 220 && m_state == StartTlsSent) {
        m_socket.startTls(m_settings.server.trimmed());
        return;
    }
    if (code == 220) {
        m_state = Greeted;
        // EHLO is needed to learn about STARTTLS; without a login, HELO is sent with the part of
        // the sender address before "@".
        if (m_settings.withLogin())
            sendCommand("EHLO " + greetingName());
        else
            sendCommand("HELO " + WSKSOCK::AddressUserPart(m_settings.from).toUtf8());
        return;
    }
    switch (m_state) {
    case Greeted:
        if (code != 250)
            break;
        if (!m_settings.withLogin()) {
            sendMailFrom();
        } else if (!m_socket.isEncrypted() && reply.offers(QStringLiteral("STARTTLS"))) {
            m_state = StartTlsSent;
            sendCommand("STARTTLS");
        } else {
            m_state = AuthLoginSent;
            sendCommand("AUTH LOGIN");
        }
        return;
    case AuthLoginSent:
        if (code != 334)
            break;
        m_state = UserSent;
        // AUTH LOGIN takes the user and then the password, each base64 on its own line and each
        // after a 334.
        sendCommand(mdlBase64::Base64Encode(m_settings.user.toUtf8()));
        return;
    case UserSent:
        if (code != 334)
            break;
        m_state = PasswordSent;
        sendCommand(mdlBase64::Base64Encode(m_settings.password.toUtf8()));
        return;
    case PasswordSent:
        if (code != 235)
            break;
        sendMailFrom();
        return;
    case MailFromSent:
        if (code != 250)
            break;
        m_state = RcptToSent;
        sendCommand("RCPT TO: <" + m_recipient.toUtf8() + ">");
        return;
    case RcptToSent:
        if (code != 250 && code != 251)
            break;
        m_state = DataSent;
        sendCommand("DATA");
        return;
    case DataSent:
        if (code != 354)
            break;
        m_state = MessageSent;
        // Not from inside the socket's notification: the slices wait for
        // the network, and the server's answer must still be noticed.
        QMetaObject::invokeMethod(this, &SmtpConversation::sendMessage, Qt::QueuedConnection);
        return;
    case MessageSent:
        if (code != 250)
            break;
        // QUIT must be sent before the state becomes Ended, because sendCommand() drops commands
        // once Ended; its reply is not waited for.
        m_state = QuitSent;
        sendCommand("QUIT");
        m_socket.close();
        m_sent = true;
        m_state = Ended;
        emit statusChanged(QStringLiteral("Email has been sent!"));
        emit progressChanged(100, kFullBarTwips);
        return;
    default:
        break;
    }
    // An unexpected code that is still a positive step, such as a late 250, is ignored; any other
    // code, such as 550, ends the run and quotes the server's lines.
    if (!isPositiveStep(code))
        fail(QStringLiteral("SMTP service error, the server replied: ") + reply.text());
}

void SmtpConversation::onEncrypted()
{
    noteActivity();
    m_state = Greeted;
    sendCommand("EHLO " + greetingName());
}

void SmtpConversation::onClosed()
{
    if (m_state != Ended)
        fail(QStringLiteral("SMTP service error, the server closed the connection"));
}

void SmtpConversation::onFailed(int errorCode)
{
    if (m_state == Ended)
        return;
    // m_connected tells a failure to reach the server apart from one during the exchange;
    // StartTlsSent stays set until the handshake ends.
    if (!m_connected && errorCode == WSKSOCK::SocketErrorCode(QAbstractSocket::HostNotFoundError))
        fail(QStringLiteral("Unknown Host: ") + m_settings.server);
    else if (!m_connected)
        fail(QStringLiteral("Cannot Connect to ") + m_settings.server + WSKSOCK::SocketErrorText(errorCode));
    else if (m_state == StartTlsSent)
        fail(QStringLiteral("Cannot start TLS with ") + m_settings.server + QStringLiteral(": ")
             + m_socket.lastErrorString());
    else
        fail(QStringLiteral("SMTP service error, ") + m_socket.lastErrorString());
}

void SmtpConversation::sendCommand(const QByteArray &command)
{
    if (m_state == Ended)
        return;
    noteActivity();
    if (!m_socket.send(command + "\r\n"))
        failSending();
}

void SmtpConversation::sendMailFrom()
{
    m_state = MailFromSent;
    sendCommand("MAIL FROM: <" + m_settings.from.trimmed().toUtf8() + ">");
}

void SmtpConversation::sendMessage()
{
    // One DotStuffer runs over all segments, so a line start split across slices or segments still
    // gets its extra ".".
    for (const MessageSegment &segment : std::as_const(m_message)) {
        const qsizetype total = segment.bytes.size();
        for (qsizetype at = 0; at < total; at += kSliceSize) {
            if (!sendSlice(m_stuffer.feed(segment.bytes.mid(at, kSliceSize))))
                return;
            const qint64 sent = std::min<qint64>(at + kSliceSize, total);
            if (segment.kind == MessageSegment::Kind::Body) {
                // Body progress: 8192 sent of 16384 gives 50% and 1200 twips (24 per percent).
                const int percent = int(sent * 100 / total);
                emit progressChanged(percent, percent * 24);
                emit statusChanged(QStringLiteral("Sending message body... %1 Bytes from %2").arg(sent).arg(total));
            } else if (segment.kind == MessageSegment::Kind::Attachment) {
                // Attachments fill the second half: 4096 sent of 8192 gives 75% and 1650 + 825 =
                // 2475 twips, reaching kFullBarTwips at the end. The Closing segment shows no
                // progress.
                emit progressChanged(int(sent * 50 / total) + 50, int(1650 + sent * 50 * 33 / total));
                emit statusChanged(QStringLiteral("Sending %1... %2 Bytes from %3")
                                       .arg(segment.fileName).arg(sent).arg(total));
            }
        }
    }
    // The terminator goes through the same state check, so nothing is sent once the conversation
    // has ended.
    sendSlice(m_stuffer.endOfData());
}

bool SmtpConversation::sendSlice(const QByteArray &slice)
{
    // A failure, an abort or a server reply during sending moves the state off MessageSent; the
    // loop in sendMessage() then stops.
    if (m_state != MessageSent)
        return false;
    noteActivity();
    if (!m_socket.send(slice)) {
        failSending();
        return false;
    }
    // Wait until the network has taken the slice, so progress shows what
    // really went out and a stalled server is noticed.
    if (!EventWait::until([this] { return m_state != MessageSent || m_socket.pendingBytes() == 0; },
                          [this] { return timedOut(); }))
        fail(kTimedOut);
    return m_state == MessageSent;
}

void SmtpConversation::end()
{
    // Ended is set before abort(), so onClosed() and onFailed() find the conversation already
    // finished.
    m_state = Ended;
    m_socket.abort();
}

void SmtpConversation::fail(const QString &text)
{
    m_errorText = text;
    end();
    emit statusChanged(text);
}

void SmtpConversation::failSending()
{
    // The status line shows the number and its text side by side.
    const int code = m_socket.lastError();
    fail(QStringLiteral("Cannot Send Request. ") + QString::number(code) + WSKSOCK::SocketErrorText(code));
}

void SmtpConversation::noteActivity()
{
    m_lastActivityMs = ui::clock().monotonicMs();
}

bool SmtpConversation::timedOut() const
{
    // True only when strictly more than kTimeoutMs have passed since the last activity.
    return ui::clock().monotonicMs() - m_lastActivityMs > kTimeoutMs;
}

}  // namespace tiz::mail
