#include "core/database/filebackup.h"

#include "core/connection/database.h"
#include "core/database/backupcheck/ownviews.h"
#include "core/database/commandhelpers.h"
#include "core/database/companydatabasecheck.h"
#include "core/database/cunzip.h"
#include "core/database/serverrestore/restoreprogress.h"
#include "core/database/czip.h"
#include "core/database/databasecommandhost.h"
#include "core/database/databasefilecopy.h"
#include "core/database/databasesettings.h"
#include "core/work/interruptiblestep.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Module1 {

using namespace DatabaseCommandSteps;

namespace {

// The quick check reads every page but never compares an index with its
// table: indexes swapped under each other's names, or left stale, would
// pass it and mislead every search the company makes. Each index is built
// again from its table (through the program's own connection, so that text
// is ordered by the program's collation), then the whole file is checked,
// its indexes against their tables included.
QString restoredIndexProblem(tiz::db::Connection &restored, const QString &file)
{
    if (!restored.execute(QStringLiteral("REINDEX")))
        return QStringLiteral("The indexes of %1 cannot be built again: %2")
            .arg(file, tiz::errorDescriptions(restored.errors()));
    tiz::db::Statement check = restored.prepare(QStringLiteral("PRAGMA integrity_check(10)"),
        tiz::db::Connection::StatementUse::Once);
    if (!check.isValid() || !check.exec())
        return QStringLiteral("%1 cannot be checked: %2").arg(file, tiz::errorDescriptions(restored.errors()));
    QStringList findings;
    while (check.next())
        findings << check.value(0).toText();
    if (check.failed())
        return QStringLiteral("%1 cannot be checked: %2").arg(file, tiz::errorDescriptions(restored.errors()));
    if (findings != QStringList { QStringLiteral("ok") })
        return QStringLiteral("%1 is no undamaged database file: %2").arg(file, findings.join(QLatin1Char('\n')));
    return {};
}

// The words of the steps of a judging, in the restore's window or the
// backup's.
struct JudgingSteps
{
    QString file;
    QString company;
    QString indexes;
};

const JudgingSteps kRestoreSteps { QStringLiteral("Checking the restored file."),
                                   QStringLiteral("Checking the restored company."),
                                   QStringLiteral("Building the indexes of the restored company again.") };
const JudgingSteps kBackupSteps { QStringLiteral("Checking the copy of the company as its restore will."),
                                  QStringLiteral("Checking the company as its restore will."),
                                  QStringLiteral("Building the indexes of the copy again, as its restore will.") };

// The file holds a company database this program opens, with the program's
// own views and its indexes built from its tables; each step shown in the
// window, Stop answered between them and, in the check of the company and
// the build of its indexes, within them (the statement running is
// interrupted). The restore judges the file it unpacked so; the backup its
// copy of the company before it packs it, so that what the restore would
// refuse is never packed.
bool isCompanyDatabase(const QString &file, WorkProgress &progress, const JudgingSteps &steps, QString *error)
{
    if (!DatabaseFileCopy::isDatabase(file, progress, steps.file, error))
        return false;
    QString problem;
    {
        tiz::db::Connection restored;
        if (!restored.open(tiz::db::ConnectionParameters::sqliteFile(file))) {
            problem = QStringLiteral("%1 cannot be opened: %2")
                          .arg(file, tiz::errorDescriptions(restored.errors()));
        } else {
            if (!InterruptibleStep::run(restored, progress, steps.company, [&] {
                    problem = CompanyDatabaseCheck::problem(restored);
                    if (problem.isEmpty())
                        OwnViews::makeAgain(restored, &problem);
                }))
                return false;
            if (problem.isEmpty()
                && !InterruptibleStep::run(restored, progress, steps.indexes,
                                           [&] { problem = restoredIndexProblem(restored, file); }))
                return false;
        }
    }
    if (problem.isEmpty())
        return true;
    *error = problem;
    return false;
}

// Copies the database consistently and archives the copy under the
// database's own file name, each step shown in the window with Stop; a stop
// or a failure leaves `archive` as it was. The copy is judged as its
// restore will judge it: a company the restore would refuse is not packed.
bool archiveDatabase(const QString &database, const QString &archive, WorkProgress &progress, QString *error)
{
    const WorkFolder work = freshWorkFolder(error);
    if (!work || !work->noteWritingIn(folderOf(archive), error))
        return false;
    const QString copy = QDir(work->path()).filePath(QFileInfo(database).fileName());
    if (!progress.report(QStringLiteral("Copying the company."), 0, 1))
        return false;
    if (!DatabaseFileCopy::copy(database, copy, error, [&progress](qint64 done, qint64 total) {
            return progress.report(QStringLiteral("Copying the company."), done, total);
        }))
        return false;
    QString refusal;
    if (!isCompanyDatabase(copy, progress, kBackupSteps, &refusal)) {
        if (!progress.stopped())
            *error = restoreWouldRefuse(refusal);
        return false;
    }
    cZip zip;
    zip.ZipFile = archive;
    zip.StoreFolderNames = false;
    zip.RecurseSubDirs = false;
    zip.AddFileSpec(copy);
    return DatabaseCommandSteps::packBackup(zip, progress, error);
}

// Unpacks the archive's entry, checks it, and copies it over `target`,
// each step shown in the window with Stop up to the moment the copy takes
// the target's place: a stop or a failure leaves `target` as it was. The
// current database is closed only once the restored file is known to be a
// sound company database.
bool restoreFileFrom(DatabaseCommandHost &host, cUnzip &unzip, const QString &target, WorkProgress &progress,
                     QString *error)
{
    const WorkFolder work = freshWorkFolder(error);
    if (!work || !work->noteWritingIn(folderOf(target), error))
        return false;
    const QString extracted = unpackBackup(unzip, work->path(), progress, error);
    if (extracted.isEmpty() || !isCompanyDatabase(extracted, progress, kRestoreSteps, error))
        return false;
    const QString placing = QStringLiteral("Putting the restored file in place.");
    if (!progress.report(placing, 0, 1))
        return false;
    // The docked form, which reads through the connection, lets go of it
    // first.
    if (gConnection)
        host.releaseDockedForm();
    releaseConnection();
    return replaceFile(extracted, target, error, [&progress, &placing](qint64 copied, qint64 size) {
        return progress.report(placing, copied, size);
    });
}

} // namespace

void BackupDatabaseFile(DatabaseCommandHost &)
{
    const QString database = DatabaseSettings::value(
        QStringLiteral("Database"), tiz::ApplicationFolder::filePath(QStringLiteral("Invent.idb")));
    const QString lastArchive = DatabaseSettings::value(QStringLiteral("DatabaseC"),
        tiz::ApplicationFolder::filePath(QStringLiteral("C_Invent.zip")));
    if (!QFileInfo(database).isFile()) {
        tell(QStringLiteral(" Can not find a current database!Use Menu item 'Open'"));
        return;
    }
    if (database.contains(QLatin1String(".idb"), Qt::CaseInsensitive)) {
        const QString chosen = chooseFile(tiz::ui::FileRequest::Mode::Save,
            QStringLiteral("Backup current database As"), QStringLiteral("Zip Files (*.zip)"),
            lastArchive, QStringLiteral("zip"), tiz::ui::ReplaceQuestion::Caller);
        if (chosen.isEmpty())
            return;
        // The copy is read beside the open connection: the entry docked in
        // the main window stays as the user left it.
        if (samePath(chosen, database)) {
            // Writing the archive there would destroy the database.
            report(QStringLiteral("The backup cannot be written over the database %1 itself.")
                       .arg(database));
        } else {
            if (QFileInfo::exists(chosen)
                && !confirmReplace(QStringLiteral("Are you sure you want to replace existing file?")))
                return;
            QString error;
            bool archived = false;
            bool stopped = false;
            {
                WorkProgress progress(backupWindowNames());
                archived = archiveDatabase(database, chosen, progress, &error);
                stopped = progress.stopped();
            }
            if (stopped)
                tell(backupStoppedText(chosen));
            else if (!archived)
                report(QStringLiteral("The backup was not written: ") + error);
            else {
                // Said as the server's backup says it: the user knows it is done.
                if (!DatabaseSettings::putPath(QStringLiteral("DatabaseC"), chosen, &error))
                    report(error);
                tell(QStringLiteral("The database ") + database + QStringLiteral(" Backup Successfully to ")
                     + chosen);
            }
        }
    }
}

void RestoreDatabaseFile(DatabaseCommandHost &host)
{
    const QString database
        = DatabaseSettings::value(QStringLiteral("Database"), tiz::ApplicationFolder::path());
    const QString lastArchive = DatabaseSettings::value(QStringLiteral("DatabaseC"),
        tiz::ApplicationFolder::filePath(QStringLiteral("C_Invent.zip")));
    const QString archive = chooseFile(tiz::ui::FileRequest::Mode::Open,
        QStringLiteral("Restore  database from backup file"), QStringLiteral("Zip Files (*.zip)"),
        lastArchive);
    if (archive.isEmpty())
        return;
    cUnzip unzip;
    const QString entry = backupEntryOf(unzip, archive, QStringLiteral(".idb"));
    if (entry.isEmpty())
        return;
    const QString startFolder
        = QFileInfo(database).isDir() ? database : QFileInfo(database).absolutePath();
    const QString target = chooseFile(tiz::ui::FileRequest::Mode::Save,
        QStringLiteral("Restore database As"), QStringLiteral("MS Access Files (*.idb)"),
        QDir(startFolder).filePath(entry), QStringLiteral("idb"), tiz::ui::ReplaceQuestion::Caller);
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target)
        && !confirmReplace(QStringLiteral("Are you sure you want to replace current database?")))
        return;

    QString error;
    bool restored = false;
    bool stopped = false;
    {
        RestoreProgress progress;
        restored = restoreFileFrom(host, unzip, target, progress, &error);
        stopped = progress.stopped();
    }
    if (restored)
        tell(archive + QStringLiteral(" Restored Successfully to ") + target);
    else if (stopped)
        tell(restoreStoppedText(target));
    else
        report(archive + QStringLiteral(" Restored Not Successfull \n") + error);
    // The connection closed for the copy is opened again by docking the
    // entry chosen on it, with what the user had set in its form.
    host.redockReleased();
}

} // namespace Module1
