#include "core/database/serverbackup.h"

#include "core/connection/database.h"
#include "core/connection/restoremark.h"
#include "core/database/commandhelpers.h"
#include "core/database/companydatabasecheck.h"
#include "core/database/cunzip.h"
#include "core/database/czip.h"
#include "core/database/databasecommandhost.h"
#include "core/database/databasesettings.h"
#include "core/database/serverdatabases.h"
#include "core/database/serverrestore/companyswap.h"
#include "core/database/serverrestore/dump/dumprestoreplan.h"
#include "core/database/serverrestore/restorablerows.h"
#include "core/database/serverrestore/restorebound.h"
#include "core/database/serverrestore/restoreleftovers.h"
#include "core/database/serverrestore/restoreprogress.h"
#include "core/database/serverrestore/dump/serverdumpload.h"
#include "core/database/serverrestore/room/serverfreeroom.h"
#include "core/database/serverrestore/dump/keyroom.h"
#include "core/database/serverrestore/room/serverroomcheck.h"
#include "core/database/serverrestore/room/serverroomneed.h"
#include "core/database/serverrestore/stagingdrop.h"
#include "core/database/servertools.h"
#include "core/settings/globals.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "core/windows/waitcursor.h"
#include "core/work/interruptiblestep.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/failuremessages.h"

#include <QDir>
#include <QFileInfo>

namespace Module1 {

using namespace DatabaseCommandSteps;

namespace {

const QString kDumpName = QStringLiteral("QuorlSQL.dat");
const QString kServerFilter = QStringLiteral("Backup Files (*.zip);;All Files (*)");

QString lastServerArchive()
{
    return DatabaseSettings::value(QStringLiteral("DatabaseCSQL"),
        tiz::ApplicationFolder::filePath(QStringLiteral("SQL_Inv.zip")));
}

// The server's address and an open maintenance connection; no value after
// a failure, which has been shown.
std::optional<tiz::db::ConnectionParameters> connectServer(
    const ServerLogin &login, ServerDatabases &server)
{
    if (!ServerDatabases::isValidName(login.database)) {
        report(ServerDatabases::invalidNameMessage(login.database));
        return std::nullopt;
    }
    QString problem;
    const std::optional<tiz::db::ConnectionParameters> address
        = login.parameters(login.database, &problem);
    if (!address) {
        report(problem);
        return std::nullopt;
    }
    if (!server.open(*address, DatabaseSettings::maintenanceDatabase())) {
        report(tiz::db::FailureMessages::withEngineText(QStringLiteral("Not connect with Database"),
                                                        server.lastError()));
        return std::nullopt;
    }
    return address;
}

// Why a backup of the company would not restore; empty when it would.
// A dump judged before anything of it is restored, with the size of its
// file (what its packed rows honestly expand to follows from it).
struct JudgedDump
{
    QString path;
    qint64 fileSize = 0;
    const DumpTableOfContents &contents;
    const DumpRestorePlan &plan;
    // Why the server's free room was not known before the restore; empty
    // when it was.
    QString roomUnknown;
};

// Whether every row of the company is one its restore takes, shown in the
// window: Stop cancels the check's statement on the server. False when
// stopped, or with *error naming what would not restore.
bool checkRestorable(const tiz::db::ConnectionParameters &address, WorkProgress &progress, QString *error)
{
    tiz::db::Connection company;
    if (!company.open(address)) {
        *error = QStringLiteral("The company cannot be opened: ") + tiz::errorDescriptions(company.errors());
        return false;
    }
    return InterruptibleStep::run(company, progress, QStringLiteral("Checking the company."),
                                  [&] { *error = RestorableRows::problemIn(company); })
        && error->isEmpty();
}

enum class LoadOutcome { Whole, Failed, Stopped };

// Asks the window whether the restore goes on to `step`: false once Stop
// was chosen, *error then saying so.
bool goesOn(RestoreProgress &progress, const QString &step, QString *error)
{
    if (progress.report(step, 1, 1))
        return true;
    *error = ServerDumpLoad::stoppedText();
    return false;
}

// A load's failure in the user's words where the server was its cause: its
// disk full, or the server gone (stopped or restarted); else as it came.
QString serverSideFailure(ServerDatabases &server, const QString &staging, const tiz::db::Connection &database,
                          const ServerDumpLoad &load, const JudgedDump &dump, const QString &company,
                          const QString &failure)
{
    const QString unknown = dump.roomUnknown.isEmpty()
        ? QString()
        : QStringLiteral(" The server's free room could not be known before the restore: %1.").arg(dump.roomUnknown);
    if (ServerDumpLoad::isServerDiskFull(failure))
        return ServerDumpLoad::serverDiskFullText(server.sizeOnDisk(staging), company) + unknown;
    if (ServerDumpLoad::isServerGone(database))
        return ServerDumpLoad::serverGoneText(load.rowBytes(), company) + unknown;
    return failure;
}

// Whether the restored company fits on the server's disks, where their free
// room can be known; false with the refusal (or a failure, Stop included)
// in *error. Where it cannot be known (the disk of the data folder, or of the
// log where this account cannot see it and the company fits the data
// folder's disk with its log), *unknown says why, and the user,
// told what the company takes and that a restore past the disk's room can
// stop the server, chooses before anything is sent whether it goes on.
bool fitsOnServer(ServerDatabases &server, const QString &dumpPath, qint64 fileSize,
                  const DumpTableOfContents &contents, const DumpRestorePlan &plan, RestoreProgress &progress,
                  QString *unknown, QString *error)
{
    const QString step = ServerRoomNeed::stepText();
    if (!goesOn(progress, step, error))
        return false;
    const std::optional<ServerFreeRoom::Room> room = ServerFreeRoom::of(server.connection(), error);
    if (!room)
        return false;
    const qint64 rowBound = RestoreBound::rows(fileSize, ServerDumpLoad::largestRows()).bytes;
    const std::optional<ServerRoomNeed::Figures> need = ServerRoomNeed::of(
        dumpPath, contents, plan, rowBound,
        [&progress, &step](qint64 read, qint64 size) { return progress.report(step, read, size); }, error);
    if (!need) {
        if (error->isEmpty())
            *error = ServerDumpLoad::stoppedText();
        return false;
    }
    if (room->disksKnown) {
        *error = ServerRoomCheck::refusal(*need, *room);
        if (!error->isEmpty() || !ServerRoomCheck::asks(*room))
            return error->isEmpty();
    }
    *unknown = room->whyUnknown;
    if (confirmRestore(ServerRoomCheck::unknownRoomQuestion(*need, *room)))
        return true;
    *error = QStringLiteral("Nothing of it is restored: the server's free room could not be known (%1), and the "
                            "restore was not to go on without it.")
                 .arg(room->whyUnknown);
    return false;
}

// Makes the company of the judged dump in `staging` (made already, empty)
// as the user, and marks it whole when it is. Failed: *error says why
// (Stop included); the caller drops `staging`. Stopped: as a killed
// program, leaving it.
LoadOutcome loadJudged(ServerDatabases &server, const tiz::db::ConnectionParameters &address, const QString &staging,
                       const QString &restore, const JudgedDump &dump, RestoreProgress &progress, QString *error)
{
    {
        tiz::db::Connection database;
        if (!database.open(address.withDatabase(staging))) {
            *error = QStringLiteral("The database to restore into cannot be opened: ")
                + tiz::errorDescriptions(database.errors());
            return LoadOutcome::Failed;
        }
        ServerDumpLoad load(dump.path, dump.contents, dump.plan);
        load.setFileSize(dump.fileSize);
        load.setProgress([&progress](const QString &step, qint64 read, qint64 size) {
            return progress.report(step, read, size);
        });
        // Stop cancels what the server runs for the load meanwhile.
        const QMetaObject::Connection stopWire
            = QObject::connect(&progress, &RestoreProgress::stopChosen, &progress, [&load] { load.stop(); });
        const bool loaded = load.into(database, error);
        QObject::disconnect(stopWire);
        if (load.stopped())
            return LoadOutcome::Stopped;
        if (!loaded) {
            *error = serverSideFailure(server, staging, database, load, dump, address.database, *error);
            return LoadOutcome::Failed;
        }
    }
    if (!goesOn(progress, QStringLiteral("Checking the restored company."), error))
        return LoadOutcome::Failed;
    // Only a company database this program opens takes the target's place.
    *error = CompanyDatabaseCheck::problemIn(address.withDatabase(staging));
    if (!error->isEmpty())
        return LoadOutcome::Failed;
    if (!RestoreMark::put(server.connection(), staging,
                          RestoreMark::text(RestoreMark::Kind::Whole, restore, staging, address.database))) {
        *error = server.lastError();
        return LoadOutcome::Failed;
    }
    return LoadOutcome::Whole;
}

// The database a restore makes the company in, marked as the restore's.
bool makeStaging(ServerDatabases &server, const QString &staging, const QString &restore, const QString &company,
                 QString *error)
{
    if (!server.createBare(staging)) {
        *error = server.lastError();
        return false;
    }
    if (!RestoreMark::put(server.connection(), staging,
                          RestoreMark::text(RestoreMark::Kind::Loading, restore, staging, company))) {
        *error = server.lastError();
        server.drop(staging);
        return false;
    }
    return true;
}

// Restores the dump into a new database and gives it the target's name;
// the target is dropped only after the restored one took its place. The
// dump is judged before anything on the server is touched. Every step
// before the restored company takes the company's place answers Stop.
bool restoreInto(DatabaseCommandHost &host, ServerDatabases &server, const tiz::db::ConnectionParameters &address,
                 const QString &dumpPath, qint64 fileSize, RestoreProgress &progress, QString *error)
{
    if (!goesOn(progress, QStringLiteral("Reading what the backup holds."), error))
        return false;
    const std::optional<DumpTableOfContents> contents = DumpTableOfContents::read(dumpPath, error);
    if (!contents)
        return false;
    const std::optional<DumpRestorePlan> plan = DumpRestorePlan::of(*contents, error);
    if (!plan)
        return false;
    if (!goesOn(progress, QStringLiteral("Looking for what an earlier restore left."), error))
        return false;
    RestoreLeftovers leftovers(server);
    if (!leftovers.clear(address, error))
        return false;
    if (leftovers.putBack()) {
        // The user was not asked to replace the company put back.
        *error = leftovers.notice() + QStringLiteral("\nRestore again to replace it.");
        return false;
    }
    if (!leftovers.notice().isEmpty())
        report(leftovers.notice());
    // What would keep the restored company from taking the company's
    // place is said before the work, not after it.
    *error = CompanySwap::blocker(server, address.database, false);
    if (!error->isEmpty())
        return false;
    // Nothing is written on the server before the company is known to fit.
    QString roomUnknown;
    if (!fitsOnServer(server, dumpPath, fileSize, *contents, *plan, progress, &roomUnknown, error)
        || !goesOn(progress, QStringLiteral("Making the database to restore into."), error))
        return false;
    const QString restore = RestoreMark::newRestoreNumber();
    const QString staging = RestoreMark::stagingName(address.database, restore);
    if (!makeStaging(server, staging, restore, address.database, error))
        return false;
    const JudgedDump dump { dumpPath, fileSize, *contents, *plan, roomUnknown };
    // What the restore made goes, once the server answers; where it cannot,
    // the user is told when it will.
    const auto dropStaging = [&] {
        const QString told = StagingDrop::sentence(
            StagingDrop::afterFailure(server, address, staging, address.database, progress), staging);
        if (!told.isEmpty())
            *error += QLatin1Char('\n') + told;
        return false;
    };
    switch (loadJudged(server, address, staging, restore, dump, progress, error)) {
    case LoadOutcome::Whole:
        break;
    case LoadOutcome::Stopped:
        server.close();
        return false;
    case LoadOutcome::Failed:
        return dropStaging();
    }
    // The last moment Stop is answered: the restored company is dropped.
    if (!goesOn(progress, QStringLiteral("Putting the restored company in place."), error))
        return dropStaging();
    progress.lastStep(QStringLiteral("Putting the restored company in place."));
    // The program's own connection would keep the server from renaming it;
    // the docked form, which reads through it, lets go of it first.
    if (gDbType == 2 && gConnection) {
        host.releaseDockedForm();
        releaseConnection();
    }
    QString notice;
    switch (CompanySwap::into(server, address.database, restore, error, &notice)) {
    case CompanySwap::Outcome::Done:
        if (!notice.isEmpty())
            report(notice);
        return true;
    case CompanySwap::Outcome::Stopped:
        return false;
    case CompanySwap::Outcome::Failed:
        break;
    }
    return dropStaging();
}

// The dump of the archive unpacked into `folder`, shown in the window with
// Stop and bounded; empty after a failure (*error says why, Stop included).
QString unpackDump(cUnzip &unzip, const QString &folder, RestoreProgress &progress, QString *error)
{
    const QString dump = unpackBackup(unzip, folder, progress, error);
    if (progress.stopped())
        *error = ServerDumpLoad::stoppedText();
    return dump;
}

// Checks the company, dumps it into `dump` and packs the dump into
// `archive`, each step shown in the window with Stop; a stop or a failure
// leaves `archive` as it was.
bool writeServerBackup(const tiz::db::ConnectionParameters &address, const QString &dump, const QString &archive,
                       WorkProgress &progress, QString *error)
{
    // Written, it would never restore: refused, naming the record.
    if (!checkRestorable(address, progress, error)
        || !progress.reportBusy(QStringLiteral("Dumping the company from the server.")))
        return false;
    ServerTools tools;
    const bool dumped = tools.dump(address, dump, [&progress](qint64 written) {
        return progress.reportBusy(QStringLiteral("Dumping the company from the server (%1 MB written).")
                                       .arg(RestoreBound::megabytes(written)));
    });
    if (!dumped) {
        *error = tools.lastError();
        return false;
    }
    // The dump is judged as its restore judges it before the restore
    // touches the server: what it would refuse (a table the program does
    // not make, say) is said now, and the archive chosen (perhaps an
    // earlier backup that restores) stays as it was.
    if (!progress.reportBusy(QStringLiteral("Checking the backup as its restore will.")))
        return false;
    QString refusal;
    const std::optional<DumpTableOfContents> contents = DumpTableOfContents::read(dump, &refusal);
    const std::optional<DumpRestorePlan> plan = contents ? DumpRestorePlan::of(*contents, &refusal) : std::nullopt;
    if (!plan) {
        *error = restoreWouldRefuse(refusal);
        return false;
    }
    // Keys that leave no room for new rows, as the restore judges them
    // once it has loaded the rows: the highest of each table (read from
    // the company, whose rows the dump holds) and the backup's numbering.
    {
        tiz::db::Connection company;
        if (!company.open(address)) {
            *error = QStringLiteral("The company cannot be opened: ") + tiz::errorDescriptions(company.errors());
            return false;
        }
        QString failure;
        if (!InterruptibleStep::run(company, progress, QStringLiteral("Checking the backup as its restore will."),
                                    [&] { refusal = KeyRoom::refusalIn(company, *plan, &failure); }))
            return false;
        if (!failure.isEmpty() || !refusal.isEmpty()) {
            *error = failure.isEmpty() ? restoreWouldRefuse(refusal) : failure;
            return false;
        }
    }
    cZip zip;
    zip.ZipFile = archive;
    // The dump's rows are packed already: packed once more, a company of
    // long repeated texts would unpack past what a restore takes of a file
    // its size (RestoreBound).
    zip.StoreOnly = true;
    zip.AddFileSpec(dump);
    return DatabaseCommandSteps::packBackup(zip, progress, error);
}

} // namespace

void BackupServerDatabase(DatabaseCommandHost &host)
{
    if (!frmLoginSQL::Ask(QStringLiteral("Backup Database")))
        return;
    const ServerLogin login = DatabaseSettings::serverLogin(QString());
    if (login.database.isEmpty()) {
        tell(QStringLiteral("The SQL database is not indicated"));
        return;
    }
    const QString archive = chooseFile(tiz::ui::FileRequest::Mode::Save,
        QStringLiteral("Backup server database As"), kServerFilter, lastServerArchive(),
        QStringLiteral("zip"), tiz::ui::ReplaceQuestion::Caller);
    if (archive.isEmpty())
        return;
    // The backup reads the company through a connection of its own: the
    // entry docked in the main window stays as the user left it.
    if (QFileInfo::exists(archive)
        && !confirmReplace(QStringLiteral("Are you sure you want to replace existing file?")))
        return;

    ServerDatabases server;
    const std::optional<tiz::db::ConnectionParameters> address = connectServer(login, server);
    if (!address)
        return;
    const std::optional<bool> exists = server.exists(login.database);
    server.close();
    if (!exists) {
        report(server.lastError());
        return;
    }
    if (!*exists) {
        tell(QStringLiteral("The SQL Database '") + login.database + QStringLiteral("' is absent!"));
        return;
    }

    QString error;
    bool done = false;
    bool stopped = false;
    {
        WorkProgress progress(backupWindowNames());
        const WorkFolder work = freshWorkFolder(&error);
        if (work && work->noteWritingIn(folderOf(archive), &error)) {
            host.setStatusText(QStringLiteral("Create Backup file from SQL server.Please wait!"));
            done = writeServerBackup(*address, QDir(work->path()).filePath(kDumpName), archive, progress, &error);
            stopped = progress.stopped();
        }
    }
    if (stopped) {
        tell(backupStoppedText(archive));
        host.setStatusText(QStringLiteral("Main form of Rivirized Izeziv"));
        return;
    }
    if (!done) {
        report(QStringLiteral("The backup was not written: ") + error);
        return;
    }
    if (!DatabaseSettings::putPath(QStringLiteral("DatabaseCSQL"), archive, &error))
        report(error);
    tell(QStringLiteral("The SQL database ") + login.database
        + QStringLiteral(" Backup Successfully to ") + archive);
    host.setStatusText(QStringLiteral("Main form of Rivirized Izeziv"));
}

void RestoreServerDatabase(DatabaseCommandHost &host)
{
    const QString archive = chooseFile(tiz::ui::FileRequest::Mode::Open,
        QStringLiteral("Restore server database from"), kServerFilter, lastServerArchive());
    if (archive.isEmpty())
        return;
    cUnzip unzip;
    const QString entry = backupEntryOf(unzip, archive, QStringLiteral(".dat"));
    if (entry.isEmpty())
        return;
    if (!frmLoginSQL::Ask(QStringLiteral("Restore Database backup from  file")))
        return;
    const ServerLogin login = DatabaseSettings::serverLogin(QStringLiteral("inventory"));
    ServerDatabases server;
    const std::optional<tiz::db::ConnectionParameters> address = connectServer(login, server);
    if (!address)
        return;
    if (RestoreMark::isLeftoverLikeName(login.database)) {
        report(RestoreMark::leftoverLikeNameRefusal(login.database, QStringLiteral("restored"))
               + QStringLiteral(" Restore it under another name."));
        return;
    }
    const std::optional<bool> exists = server.exists(login.database);
    if (!exists) {
        report(server.lastError());
        return;
    }
    if (*exists
        && !confirmReplace(QStringLiteral("Are you sure you want to replace existing datadase?")))
        return;

    QString error;
    bool restored = false;
    {
        WaitCursor wait;
        RestoreProgress progress;
        const WorkFolder work = freshWorkFolder(&error);
        if (work) {
            host.setStatusText(QStringLiteral("Decompress Backup file.Please wait!"));
            const QString dump = unpackDump(unzip, work->path(), progress, &error);
            if (!dump.isEmpty()) {
                host.setStatusText(QStringLiteral("Restore SQL Database.Please wait!"));
                // The rows are packed in the dump: their bound is taken
                // from the dump, whatever packs the dump in the archive.
                restored = restoreInto(host, server, *address, dump, QFileInfo(dump).size(), progress, &error);
            }
        }
    }
    server.close();
    if (restored)
        tell(archive + QStringLiteral(" Restored Successfully to database ") + login.database);
    else
        report(archive + QStringLiteral(" Restored Not Successfull \n") + error);
    // A connection closed for the restore is opened again by docking the
    // entry chosen on it, with what the user had set in its form (the
    // company under it may have changed). Until then the main window shows
    // what the user chose.
    host.redockReleased();
}

} // namespace Module1
