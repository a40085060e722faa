/*
 * Opens the mail window after checking the database and the company's mail settings, then fills
 * the window from the caller's arguments and global company values before showing it modally. The
 * Company query only has to return a row. Of that row, only the login columns are read, and only
 * when DefaultEmail is set.
 */
#include "mail/showmailform.h"

#include "core/company/mailpassword.h"
#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/values/fieldvalues.h"
#include "mail/smtpmail.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace Module1 {

namespace {

constexpr int kPauseMs = 3000;
constexpr int kStepMs = 10;

// Elapsed time on the program's clock; the window stays responsive.
void pauseLettingEventsRun(int milliseconds)
{
    const std::int64_t start = tiz::ui::clock().monotonicMs();
    // Loops in steps of kStepMs, about 300 rounds for kPauseMs, and handles events before each
    // sleep.
    while (tiz::ui::clock().monotonicMs() - start < milliseconds) {
        QCoreApplication::processEvents();
        tiz::ui::clock().sleepMs(kStepMs);
    }
}

}  // namespace

void ShowMailForm(const QString &to, const QString &body, const QString &subject, const QString &attachmentPath)
{
    pauseLettingEventsRun(kPauseMs);
    if (!gConnection) {
        tiz::ui::msgBox(QStringLiteral("The database is not open."));
        return;
    }
    tiz::db::Statement company = gConnection->prepare(QStringLiteral("SELECT * FROM Company ORDER BY CompanyKey"),
                                                      tiz::db::Connection::StatementUse::Once);
    if (!company.isValid() || !company.exec()) {
        tiz::ui::msgBox(tiz::errorDescriptions(gConnection->errors()));
        return;
    }
    // No row and no error means an empty Company table; failed() tells the two apart.
    if (!company.next()) {
        if (company.failed())
            tiz::ui::msgBox(tiz::errorDescriptions(gConnection->errors()));
        else
            tiz::ui::msgBox(QStringLiteral("Note the SMTP server in settings of the  your Company"));
        return;
    }
    if (gSmtpServer.trimmed().isEmpty()) {
        tiz::ui::msgBox(QStringLiteral("Note the SMTP in settings of the  your Company"));
        return;
    }

    SMTPmail window;
    // Only the attachment path is set before load(); the sender, recipient, server and texts are
    // set after it.
    window.pbAttach = attachmentPath;
    window.load();
    window.pbEmailFrom = gCompanyEmail;
    window.Tobox->setText(to);
    window.pbMailServer = gSmtpServer;
    // The login is asked for when the mail goes out, not when the company
    // values were loaded.
    if (company.value(QStringLiteral("DefaultEmail")).toBool()) {
        // The PaymentTerm column is used as the login user, and the Type column, after
        // MailPassword::fromStored, as the password. With DefaultEmail false, both keep whatever
        // the window already holds.
        window.strAuthUser = FieldText(company.value(QStringLiteral("PaymentTerm"))).toText();
        window.strAuthPass = tiz::core::MailPassword::fromStored(
            FieldText(company.value(QStringLiteral("Type"))).toText());
    }
    window.Mailtxt->setPlainText(body);
    window.Subjekt->setText(subject);
    window.setWindowTitle(QStringLiteral("E-mail:") + subject);
    tiz::ui::execModal(window);
}

}  // namespace Module1
