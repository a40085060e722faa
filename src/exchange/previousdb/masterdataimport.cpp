#include "exchange/previousdb/masterdataimport.h"

#include "core/database/companydatabasecheck.h"
#include "core/login/frmlogin.h"
#include "core/windows/dialogs/messages.h"
#include "core/windows/waitcursor.h"
#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "exchange/previousdb/listcopy.h"
#include "exchange/previousdb/masterlists.h"
#include "exchange/previousdb/openingreceipt.h"
#include "exchange/previousdb/sourcefailure.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLocale>

namespace tiz::previousdb {

namespace masterdataimport_detail {

// How long a read of the previous database waits for a file another
// program holds: a moment, then the user is told.
constexpr int kHeldFileWaitMilliseconds = 500;

QString reasonOf(const db::Connection &connection)
{
    const ProviderErrors &errors = connection.errors();
    return errors.isEmpty() ? QStringLiteral("The database could not be read.")
                            : errors.first().description;
}

void showFailure(const QString &description)
{
    tiz::ui::msgBox(description, tiz::ui::vbOKOnly);
}

// Asks for the source's administrator login when its company row has an
// administrator password. False when the login did not succeed or the row
// could not be read (shown).
bool sourceLoginSucceeded(db::Connection &source, bool *failed)
{
    db::Statement company = source.prepare(
        QStringLiteral("SELECT AdminName, AdminPwd FROM Company"), db::Connection::StatementUse::Once);
    if (!company.isValid() || !company.exec()) {
        *failed = true;
        return false;
    }
    if (!company.next()) {
        *failed = company.failed();
        return !*failed;
    }
    const Value name = company.value(0);
    const Value password = company.value(1);
    const QString storedPassword = password.isEmptyOrNull() ? QString() : password.toText().trimmed();
    if (storedPassword.isEmpty())
        return true;
    const QString adminName = name.isEmptyOrNull() ? QString() : name.toText().trimmed();
    return frmLogin::Ask(source, adminName, storedPassword, false);
}

// Each list is copied in a transaction of its own: the lists before a
// failed one stay imported, and the message says which they are.
QString importedBefore(const QStringList &imported, const QString &failed)
{
    if (imported.isEmpty())
        return QStringLiteral("\n\nNothing was imported.");
    return QStringLiteral("\n\nImported before the import stopped: %1. Nothing of %2 was imported.")
        .arg(imported.join(QStringLiteral(", ")), failed);
}

// The rows left out for values that do not fit their columns, the first
// ones named.
QString leftOutRows(const QStringList &rows)
{
    constexpr int kNamed = 20;
    QString text = QStringLiteral("These rows were not imported, as values in them do not fit their "
                                  "columns here:\n")
        + rows.mid(0, kNamed).join(QLatin1Char('\n'));
    if (rows.size() > kNamed)
        text += QStringLiteral("\n… and %1 more.").arg(rows.size() - kNamed);
    return text;
}

// An opening receipt posted by an earlier import holds the stock already: a
// second one adds it again, so it is posted only when the user asks for it
// knowing that. False (shown) after a failed look-up.
bool postAnotherOpeningReceipt(db::Connection &destination)
{
    const std::optional<std::optional<PostedOpeningReceipt>> posted = OpeningReceipt::postedBefore(destination);
    if (!posted) {
        showFailure(QStringLiteral("Receiver: ") + reasonOf(destination));
        return false;
    }
    if (!*posted)
        return true;
    const QString date = QLocale().toString((*posted)->date, QLocale::ShortFormat);
    return tiz::ui::msgBox(QStringLiteral("An opening receipt was posted already: item receipt number %1 of %2 "
                                          "holds the 'On Hand' amounts of an earlier import. Another one adds "
                                          "them to the stock again. Do you want to post another one?")
                               .arg((*posted)->number, date),
                           tiz::ui::vbYesNo | tiz::ui::vbDefaultButton2 | tiz::ui::vbExclamation,
                           QStringLiteral("On Hand amounts"))
           == tiz::ui::vbYes;
}

// The previous database judged as a restore judges a company database:
// every table and column of the program's there and nothing the program
// does not make. What the import reads it reads from those tables, never
// from a view, so that no text of the file's own runs. False (shown) when
// it is not such a database or cannot be read.
// The previous database as the user chose it: its file, or its database on
// the server.
QString sourceName(const db::ConnectionParameters &parameters)
{
    return parameters.engine == db::Engine::Sqlite
        ? QDir::toNativeSeparators(parameters.filePath)
        : QStringLiteral("%1 on %2").arg(parameters.database, parameters.host);
}

// Why the previous database could not be opened or read, naming it: a file
// that is no database says only "file is not a database" of itself; a file
// another program holds is the previous database in use, never "the
// company file", which is the one open here.
void showUnreadable(const db::ConnectionParameters &parameters, const db::Connection &source)
{
    if (SourceFailure::held(source))
        showFailure(QStringLiteral("The previous database %1 is in use by another program, which holds it: it "
                                   "cannot be read now. Try again once that program has let it go.\n\nNothing was "
                                   "imported.")
                        .arg(sourceName(parameters)));
    else
        showFailure(QStringLiteral("The previous database %1 cannot be read: %2\n\nNothing was imported.")
                        .arg(sourceName(parameters), SourceFailure::reason(source)));
}

bool sourceIsOfOwnShape(db::Connection &source, const db::ConnectionParameters &parameters)
{
    const std::optional<QString> problem = Module1::CompanyDatabaseCheck::shapeProblem(
        source, QStringLiteral("The previous database is no company database of this program: "));
    if (!problem) {
        showUnreadable(parameters, source);
        return false;
    }
    if (!problem->isEmpty()) {
        showFailure(*problem + QStringLiteral("\n\nNothing was imported."));
        return false;
    }
    return true;
}

enum class ListsOutcome { Copied, Failed, Stopped };

// The import's window, with Stop; `bar` says what its bar measures.
WorkProgress::Names importWindowNames(const QString &bar)
{
    return { QStringLiteral("frmImportProgress"), QStringLiteral("Import"), bar, QStringLiteral("Stop the import") };
}

// Runs a read of the source in a thread of its own while the window repeats
// its last report and answers Stop, which ends the statement running: a
// long statement (a value of its own size, the lines of a file without its
// line indexes) keeps the window answering.
std::function<bool(const std::function<void()> &)> readingWithStop(
    db::Connection &source, WorkProgress &progress, std::function<bool()> report)
{
    return [&source, &progress, report = std::move(report)](const std::function<void()> &statement) {
        bool first = true;
        return InterruptibleStep::runReporting(
            progress,
            [&] {
                // Asked first as the read begins: the caller has just reported.
                if (first || progress.stopped()) {
                    first = false;
                    return !progress.stopped();
                }
                return report();
            },
            source.interrupter(), statement);
    };
}

// Posts the opening receipt in the import's window with Stop; false after a
// failure or a stop (shown), which store nothing of it.
bool postOpeningReceipt(db::Connection &source, db::Connection &destination)
{
    QString error;
    bool posted = false;
    bool stopped = false;
    {
        WorkProgress progress(importWindowNames(QStringLiteral("Opening receipt stored")));
        OpeningReceipt receipt(source, destination);
        QString lastStep;
        qint64 lastDone = 0;
        qint64 lastTotal = 0;
        receipt.setProgress([&](const QString &step, qint64 done, qint64 total) {
            lastStep = step;
            lastDone = done;
            lastTotal = total;
            return progress.report(step, done, total);
        });
        receipt.setRunner(
            readingWithStop(source, progress, [&] { return progress.report(lastStep, lastDone, lastTotal); }));
        posted = receipt.post(QDate::currentDate(), &error).has_value();
        stopped = receipt.stopped();
    }
    if (stopped)
        showFailure(QStringLiteral("The import was stopped: the customers, vendors and items are imported; nothing "
                                   "of the opening receipt is stored."));
    else if (!posted)
        showFailure(error);
    return posted;
}

// The lists copied, shown in a window with Stop, inside one transaction of
// the whole import: a stop leaves nothing of it; a failed list leaves the
// lists before it imported, as *error says.
ListsOutcome copyLists(db::Connection &source, db::Connection &destination, QStringList *leftOut, QString *error)
{
    WorkProgress progress(importWindowNames(QStringLiteral("Lists imported")));
    const QString step = QStringLiteral("Copying the customers, vendors and items.");
    db::Transaction whole(destination);
    if (!whole.isActive()) {
        *error = reasonOf(destination);
        return ListsOutcome::Failed;
    }
    ListCopy copy(source, destination);
    const auto &lists = masterLists();
    qint64 done = 0;
    copy.setGoOn([&] { return progress.report(step, done, qint64(lists.size())); });
    copy.setRunner(readingWithStop(source, progress, [&] { return progress.report(step, done, qint64(lists.size())); }));
    QStringList imported;
    for (const MasterList &list : lists) {
        if (!progress.report(step, done, qint64(lists.size())))
            return ListsOutcome::Stopped;
        if (!copy.copy(list, error)) {
            if (copy.stopped())
                return ListsOutcome::Stopped;
            *error += importedBefore(imported, QLatin1String(list.table));
            if (!whole.commit())
                *error += QStringLiteral("\n") + reasonOf(destination);
            return ListsOutcome::Failed;
        }
        imported << QLatin1String(list.table);
        ++done;
    }
    if (!whole.commit()) {
        *error = reasonOf(destination) + importedBefore({}, QString());
        return ListsOutcome::Failed;
    }
    *leftOut = copy.leftOut();
    return ListsOutcome::Copied;
}

} // namespace masterdataimport_detail

using masterdataimport_detail::showFailure;

bool ImportMasterData(db::Connection &destination, const db::ConnectionParameters &parameters,
    const QString &databaseType)
{
    Q_UNUSED(databaseType); // both engines read the stock through one portable query
    db::Connection source;
    {
        Module1::WaitCursor hourglass;
        QCoreApplication::processEvents();
        // Another company's database is only read, and only as far as it
        // is of the program's own shape.
        // A file another program holds is told at once, not after the wait
        // a company file in use is given.
        db::ConnectionParameters reading = parameters.forReadingOnly();
        reading.lockWaitMilliseconds = masterdataimport_detail::kHeldFileWaitMilliseconds;
        if (!source.open(reading)) {
            masterdataimport_detail::showUnreadable(parameters, source);
            return false;
        }
        if (!masterdataimport_detail::sourceIsOfOwnShape(source, parameters))
            return false;
    }
    bool failed = false;
    if (!masterdataimport_detail::sourceLoginSucceeded(source, &failed)) {
        if (failed)
            masterdataimport_detail::showUnreadable(parameters, source);
        return false;
    }

    QStringList leftOut;
    QString listsError;
    switch (masterdataimport_detail::copyLists(source, destination, &leftOut, &listsError)) {
    case masterdataimport_detail::ListsOutcome::Copied:
        break;
    case masterdataimport_detail::ListsOutcome::Stopped:
        showFailure(QStringLiteral("The import was stopped: nothing of it is stored."));
        return false;
    case masterdataimport_detail::ListsOutcome::Failed:
        showFailure(listsError);
        return false;
    }
    if (!leftOut.isEmpty())
        showFailure(masterdataimport_detail::leftOutRows(leftOut));

    if (Module1::AskYesNo(
            QStringLiteral("System imported the Customers,Vendors and Items. Do you want create a "
                           "receiving item receipt with 'On Hand' amounts?"),
            QStringLiteral("On Hand amounts"))
        && masterdataimport_detail::postAnotherOpeningReceipt(destination)
        && !masterdataimport_detail::postOpeningReceipt(source, destination))
        return false;
    source.close();
    tiz::ui::msgBox(QStringLiteral("Successful downloading!"), tiz::ui::vbOKOnly,
        QStringLiteral("Downloading"));
    return true;
}

} // namespace tiz::previousdb
