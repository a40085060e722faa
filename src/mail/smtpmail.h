#pragma once

#include "mail/message/mailattachment.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tiz::mail {
class SmtpConversation;
}

// The e-mail window: sends one message, with the listed files attached, to
// every recipient of the To box, one SMTP conversation after the other,
// showing the server's replies, a status line and the progress.
class SMTPmail : public QDialog
{
    Q_OBJECT
public:
    explicit SMTPmail(QWidget *parent = nullptr);
    ~SMTPmail() override;

    // Set by the opener before load().
    QString pbAttach;
    QString pbMailServer;
    quint16 pbMailPort = 25;
    QString pbEmailFrom;
    QString strAuthUser;
    QString strAuthPass;

    QLineEdit *Tobox = nullptr;
    QLineEdit *Subjekt = nullptr;
    QPlainTextEdit *Mailtxt = nullptr;
    QListWidget *AttachmentList = nullptr;
    QPlainTextEdit *DataArrival = nullptr;
    QLabel *Process = nullptr;
    QLabel *lblpcent = nullptr;
    QFrame *frm1 = nullptr;
    QFrame *frm2 = nullptr;
    QPushButton *SendMimeConnect = nullptr;
    QPushButton *Exit = nullptr;

    // Takes pbAttach into the attachment list.
    void load();
    // Whether this computer has a network address other than the loopback one.
    bool IsConnected2Internet() const;
    // Replaces the network-address test (tests on machines without one).
    void setConnectivityCheck(std::function<bool()> check) { m_connectivityCheck = std::move(check); }

    int barWidthTwips() const { return m_barTwips; }
    bool isSending() const { return m_sending; }

    void done(int result) override;

private:
    void sendToRecipients();
    bool fieldsAcceptable();
    std::optional<QList<tiz::mail::MailAttachment>> readAttachments();
    void setProgress(int percent, int barTwips);

    bool m_hasAttachment = false;
    bool m_sending = false;
    bool m_closing = false;
    int m_barTwips = 0;
    tiz::mail::SmtpConversation *m_conversation = nullptr;
    std::function<bool()> m_connectivityCheck;
};
