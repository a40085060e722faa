#include "core/database/databasefilecopy.h"

#include "core/work/interruptiblestep.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sqlite3.h>

namespace Module1 {

namespace {

struct Database
{
    sqlite3 *handle = nullptr;
    ~Database() { sqlite3_close_v2(handle); }
    QString message() const
    {
        // A failed open for lack of memory leaves the handle null, so there is no connection to
        // ask for a message.
        return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
    }
};

// Pages copied between reports: a few megabytes.
constexpr int kPagesPerPiece = 1024;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool DatabaseFileCopy::copy(const QString &source, const QString &target, QString *error, const Progress &progress)
{
    if (!QFileInfo(source).isFile())
        return fail(error, QStringLiteral("Cannot find the database %1.").arg(source));
    const QString building = target + QStringLiteral(".part");
    // An earlier partial file is removed first, so the backup starts on a new file.
    QFile::remove(building);
    bool ok = false;
    {
        Database from;
        Database to;
        if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from.handle,
                SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return fail(error, QStringLiteral("Cannot open %1: %2").arg(source, from.message()));
        if (sqlite3_open_v2(QFile::encodeName(building).constData(), &to.handle,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return fail(error, QStringLiteral("Cannot write %1: %2").arg(target, to.message()));
        sqlite3_backup *backup = sqlite3_backup_init(to.handle, "main", from.handle, "main");
        if (!backup)
            return QFile::remove(building),
                   fail(error, QStringLiteral("Cannot copy %1: %2").arg(source, to.message()));
        // Without a window the copy is one step; with one, a piece of pages
        // at a time (a write of another program meanwhile starts the copy
        // again, so that it stays one consistent database).
        const int piece = progress ? kPagesPerPiece : -1;
        // With piece -1 the first step copies every page and returns SQLITE_DONE; with pieces it
        // returns SQLITE_OK while pages remain. Example: 5000 pages report 1024 of 5000 after the
        // first step, and no report follows the last one.
        int stepped = SQLITE_OK;
        bool stopped = false;
        while (stepped == SQLITE_OK) {
            stepped = sqlite3_backup_step(backup, piece);
            const int total = sqlite3_backup_pagecount(backup);
            if (stepped != SQLITE_DONE && progress
                && !progress(qint64(total - sqlite3_backup_remaining(backup)), qint64(total))) {
                stopped = true;
                break;
            }
        }
        // The backup is finished in every case, stopped or not; any result but SQLITE_DONE from
        // the steps, such as a busy source, fails the copy.
        const int finished = sqlite3_backup_finish(backup);
        ok = !stopped && stepped == SQLITE_DONE && finished == SQLITE_OK;
        if (stopped)
            fail(error, QStringLiteral("The copy of %1 was stopped.").arg(source));
        else if (!ok)
            fail(error, QStringLiteral("Cannot copy %1: %2").arg(source, to.message()));
    }
    if (!ok) {
        QFile::remove(building);
        return false;
    }
    // The finished copy replaces the target only now.
    std::error_code failed;
    // The rename replaces an existing target; when it fails the partial file is removed and the
    // target stays as it was.
    std::filesystem::rename(QFile::encodeName(building).toStdString(),
        QFile::encodeName(target).toStdString(), failed);
    if (failed) {
        QFile::remove(building);
        return fail(error, QStringLiteral("Cannot write %1.").arg(target));
    }
    return true;
}

bool DatabaseFileCopy::isDatabase(const QString &path, WorkProgress &progress, const QString &step, QString *error)
{
    Database db;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db.handle, SQLITE_OPEN_READONLY,
            nullptr) != SQLITE_OK)
        return fail(error, QStringLiteral("%1 is no database file: %2").arg(path, db.message()));
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.handle, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK)
        return fail(error, QStringLiteral("%1 is no database file: %2").arg(path, db.message()));
    int stepped = SQLITE_ERROR;
    sqlite3 *handle = db.handle;
    // When run() reports that the check was interrupted, false is returned with *error left as it
    // was.
    if (!InterruptibleStep::run([handle] { sqlite3_interrupt(handle); }, progress, step,
                                [statement, &stepped] { stepped = sqlite3_step(statement); })) {
        sqlite3_finalize(statement);
        return false;
    }
    // The check's first row reads "ok" for an undamaged file, otherwise it describes the damage;
    // with no row the connection's error message is reported.
    const QString result = stepped == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
        : db.message();
    sqlite3_finalize(statement);
    if (result != QLatin1String("ok"))
        return fail(error, QStringLiteral("%1 is no undamaged database file: %2").arg(path, result));
    return true;
}

} // namespace Module1
