#pragma once

#include "mail/smtp/dotstuffer.h"
#include "mail/smtp/mailsocket.h"
#include "mail/message/messagesegment.h"
#include "mail/smtp/smtpreplyreader.h"
#include "mail/smtpsettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

namespace tiz::mail {

// One SMTP conversation: connect, greet, log in (over TLS when the server
// offers it), deliver one message to one recipient, quit. Driven by the
// socket's notifications; run() waits for its end while events go on.
class SmtpConversation : public QObject
{
    Q_OBJECT
public:
    enum State {
        AwaitingGreeting = 0,
        Greeted = 2,
        AuthLoginSent = 3,
        UserSent = 4,
        PasswordSent = 5,
        MailFromSent = 6,
        RcptToSent = 7,
        DataSent = 8,
        MessageSent = 9,
        QuitSent = 10,
        Ended = 11,
        StartTlsSent = 12,
    };

    // A server that shows no sign of life for this long is given up.
    static constexpr std::int64_t kTimeoutMs = 40000;
    static constexpr int kSliceSize = 8192;
    static constexpr int kFullBarTwips = 3300;

    explicit SmtpConversation(SmtpSettings settings, QObject *parent = nullptr);

    // Delivers the message to the recipient; returns when the conversation
    // has ended. False with errorText() when it failed or was aborted.
    bool run(const QString &recipient, const QList<MessageSegment> &message);
    // Ends a running conversation at once (the window is closing).
    void abort();

    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }

signals:
    void statusChanged(const QString &status);
    // Percentage shown beside the bar, and the bar's width in twips.
    void progressChanged(int percent, int barTwips);
    // What the server sent, as it arrived.
    void serverText(const QString &text);

private:
    void onData(const QByteArray &bytes);
    void onReply(const SmtpReply &reply);
    void onEncrypted();
    void onClosed();
    void onFailed(int errorCode);
    void sendCommand(const QByteArray &command);
    void sendMailFrom();
    void sendMessage();
    bool sendSlice(const QByteArray &slice);
    void end();
    void fail(const QString &text);
    void failSending();
    void noteActivity();
    bool timedOut() const;

    SmtpSettings m_settings;
    MailSocket m_socket;
    SmtpReplyReader m_reader;
    DotStuffer m_stuffer;
    State m_state = Ended;
    QString m_recipient;
    QList<MessageSegment> m_message;
    QString m_errorText;
    bool m_sent = false;
    bool m_connected = false;
    std::int64_t m_lastActivityMs = 0;
};

}  // namespace tiz::mail
