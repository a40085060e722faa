/*
 * Runs the e-mail window. The constructor builds the fields, the server-reply pane and a two-frame
 * progress bar, and wires Send to sendToRecipients. sendToRecipients checks the fields, reads
 * every listed attachment once, and then holds one SmtpConversation per recipient, one after the
 * other. While a conversation runs, its status, progress and server-text signals feed the label,
 * the bar and the reply pane. m_conversation lets done() abort the running conversation, and
 * m_closing then stops the recipient loop. The opener sets the pb and auth fields and calls load()
 * before the window is used.
 */
#include "mail/smtpmail.h"

#include "core/windows/keys/entermoveson.h"
#include "mail/message/largeattachment.h"
#include "mail/message/mimemessage.h"
#include "mail/recipientlist.h"
#include "mail/smtp/smtpconversation.h"
#include "mail/toobigsetting.h"
#include "mail/smtp/wsksock.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tiz;
using namespace tiz::mail;

namespace {

// Bar widths come in twips and are divided by 15 to get pixels, so a bar of 1500 twips is drawn
// 100 pixels wide.
constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
constexpr int kSubjectMaxLength = 78;

// Both CR and LF are checked, so a lone carriage return is caught as well as a newline.
bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

SMTPmail::SMTPmail(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("E-Mail with Attachments!"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    Tobox = new QLineEdit(QStringLiteral("someone@example.com"), this);
    Subjekt = new QLineEdit(this);
    Subjekt->setMaxLength(kSubjectMaxLength);
    Mailtxt = new QPlainTextEdit(this);
    Mailtxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AttachmentList = new QListWidget(this);
    AttachmentList->setMaximumHeight(60);
    DataArrival = new QPlainTextEdit(this);
    DataArrival->setReadOnly(true);
    DataArrival->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataArrival->setStyleSheet(QStringLiteral("background-color: #c0c0c0;"));
    Process = new QLabel(this);
    lblpcent = new QLabel(QStringLiteral("0%"), this);
    frm1 = new QFrame(this);
    frm1->setFrameShape(QFrame::Box);
    // The outer frame is exactly as wide as a full bar, so frm2 at kFullBarTwips fills it.
    frm1->setFixedSize(SmtpConversation::kFullBarTwips / kTwipsPerPixel, 16);
    frm2 = new QFrame(frm1);
    frm2->setStyleSheet(QStringLiteral("background-color: blue;"));
    // The inner bar starts at zero width inside frm1 and stays hidden until an attachment load or
    // a progress signal shows it.
    frm2->setGeometry(0, 0, 0, frm1->height());
    frm2->hide();
    SendMimeConnect = new QPushButton(QStringLiteral("Send"), this);
    Exit = new QPushButton(QStringLiteral("Exit"), this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("To:"), Tobox);
    fields->addRow(QStringLiteral("Subject:"), Subjekt);
    fields->addRow(QStringLiteral("Attachment"), AttachmentList);
    auto *progress = new QHBoxLayout;
    progress->addWidget(frm1);
    progress->addWidget(lblpcent);
    progress->addStretch();
    progress->addWidget(SendMimeConnect);
    progress->addWidget(Exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Mailtxt, 2);
    layout->addWidget(DataArrival, 1);
    layout->addWidget(Process);
    layout->addLayout(progress);

    // The flag and the disabled button keep a click during a send from starting a second one. Both
    // are reset when sendToRecipients returns, whether it sent, stopped or failed.
    connect(SendMimeConnect, &QPushButton::clicked, this, [this] {
        if (m_sending)
            return;
        m_sending = true;
        SendMimeConnect->setEnabled(false);
        sendToRecipients();
        m_sending = false;
        SendMimeConnect->setEnabled(true);
    });
    connect(Exit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a box moves on; only the window's own button acts.
    tiz::core::EnterMovesOn::install(*this);
}

SMTPmail::~SMTPmail() = default;

// The list is rebuilt from pbAttach. A blank or whitespace-only path gives no item, and later no
// multipart message.
void SMTPmail::load()
{
    AttachmentList->clear();
    m_hasAttachment = !pbAttach.trimmed().isEmpty();
    if (m_hasAttachment)
        AttachmentList->addItem(pbAttach);
}

bool SMTPmail::IsConnected2Internet() const
{
    if (m_connectivityCheck)
        return m_connectivityCheck();
    const QString address = WSKSOCK::LocalHostAddress();
    return address != QLatin1String("127.0.0.1") && !address.isEmpty();
}

// m_closing is set before the abort so that, when run() returns into sendToRecipients, the loop
// stops instead of going on to the next recipient.
void SMTPmail::done(int result)
{
    // Closing ends a running conversation; the Send handler then returns.
    m_closing = true;
    if (m_conversation)
        m_conversation->abort();
    QDialog::done(result);
}

// Attachments are read once before the loop and reused for every recipient's message. A refused
// field or an unreadable file ends the call before any connection is made. The no-connection
// question is asked again for each recipient while no address is found, and any answer but Yes
// ends the run.
void SMTPmail::sendToRecipients()
{
    // Cleared at the start so that a close flag left by an earlier run does not stop this one.
    m_closing = false;
    if (!fieldsAcceptable())
        return;
    const std::optional<QList<MailAttachment>> attachments = readAttachments();
    if (!attachments)
        return;

    const SmtpSettings settings{pbMailServer, pbMailPort, pbEmailFrom, strAuthUser, strAuthPass};
    for (const QString &recipient : RecipientList::entries(Tobox->text())) {
        if (!IsConnected2Internet()
            && ui::msgBox(QStringLiteral("No Internet connection has been detected, try to send Email anyway?"),
                          ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;

        MimeMessage message(pbEmailFrom, recipient, Subjekt->text(), Mailtxt->toPlainText());
        // The multipart form follows from load(), not from the files actually read. A file skipped
        // at the size question therefore still leaves the message multipart.
        if (m_hasAttachment)
            message.useMultipart();
        for (const MailAttachment &attachment : *attachments)
            message.addAttachment(attachment);

        // The conversation lives on the stack, so m_conversation points to it only while run()
        // executes and is cleared before the object is destroyed.
        SmtpConversation conversation(settings);
        connect(&conversation, &SmtpConversation::statusChanged, Process, &QLabel::setText);
        connect(&conversation, &SmtpConversation::progressChanged, this, &SMTPmail::setProgress);
        // The text is appended at the end wherever the user left the cursor, and the cursor is
        // moved there again so the pane follows new text.
        connect(&conversation, &SmtpConversation::serverText, this, [this](const QString &text) {
            DataArrival->moveCursor(QTextCursor::End);
            DataArrival->insertPlainText(text);
            DataArrival->moveCursor(QTextCursor::End);
        });
        // The pane is cleared for each recipient, so it shows only the current conversation.
        DataArrival->clear();
        m_conversation = &conversation;
        const bool sent = conversation.run(recipient, message.segments());
        m_conversation = nullptr;
        // A failed send or a closing window ends the whole run, and the remaining recipients are
        // not tried.
        if (!sent || m_closing)
            return;
    }
}

// All checks are evaluated up front. The first refused one shows its message and stops the send;
// for example, a To text with a newline fails even when it looks addressed.
bool SMTPmail::fieldsAcceptable()
{
    const QString to = Tobox->text();
    // A line break would let the text add commands or header lines of its own.
    const struct
    {
        bool refused;
        const char *message;
    } checks[] = {
        {!RecipientList::looksAddressed(to) || hasLineBreak(to), "To: Is not correct!"},
        {hasLineBreak(pbEmailFrom), "From: Is not correct!"},
        {hasLineBreak(Subjekt->text()), "Subject: Is not correct!"},
    };
    for (const auto &check : checks) {
        if (check.refused) {
            ui::msgBox(QString::fromLatin1(check.message), ui::vbOKOnly);
            return false;
        }
    }
    return true;
}

// Rows are walked in order, and large files are asked about only while the "too big" setting is
// unset. No skips the file. Cancel keeps the file but sets the setting, so no later file or window
// asks again. An unreadable file puts the reason in the status line and returns nothing.
std::optional<QList<MailAttachment>> SMTPmail::readAttachments()
{
    QList<MailAttachment> attachments;
    bool askAboutSize = !TooBigSetting::isSet();
    for (int row = 0; row < AttachmentList->count(); ++row) {
        const QString item = AttachmentList->item(row)->text();
        const qint64 size = QFileInfo(item).size();
        if (askAboutSize && LargeAttachment::needsQuestion(size)) {
            const int answer = ui::msgBox(LargeAttachment::question(size), ui::vbYesNoCancel);
            if (answer == ui::vbNo)
                continue;
            if (answer == ui::vbCancel) {
                TooBigSetting::set();
                askAboutSize = false;
            }
        }
        frm2->show();
        Process->setText(QStringLiteral("Loading \"") + item + QStringLiteral("\""));
        QFile file(item);
        if (!file.open(QIODevice::ReadOnly)) {
            Process->setText(QStringLiteral("Cannot read the attachment \"") + item + QStringLiteral("\": ")
                             + file.errorString());
            return std::nullopt;
        }
        attachments.append({item, file.readAll()});
        // A read that breaks part way is caught here even though open succeeded; the partly read
        // entry is then dropped along with the whole list.
        if (file.error() != QFileDevice::NoError) {
            Process->setText(QStringLiteral("Cannot read the attachment \"") + item + QStringLiteral("\": ")
                             + file.errorString());
            return std::nullopt;
        }
        // Each loaded file sets the bar to half. The conversation's progress signals move it on
        // from there.
        setProgress(50, SmtpConversation::kFullBarTwips / 2);
    }
    return attachments;
}

// m_barTwips keeps the twip width for barWidthTwips(). The frame gets that width divided by 15, so
// 3000 twips becomes 200 pixels.
void SMTPmail::setProgress(int percent, int barTwips)
{
    m_barTwips = barTwips;
    frm2->show();
    frm2->resize(barTwips / kTwipsPerPixel, frm1->height());
    lblpcent->setText(QString::number(percent) + QLatin1Char('%'));
}
