#include "core/database/commandhelpers.h"

#include "core/connection/database.h"
#include "core/database/cunzip.h"
#include "core/database/czip.h"
#include "core/database/databasesettings.h"
#include "core/database/serverrestore/restorebound.h"
#include "core/settings/globals.h"
#include "core/work/interruptiblestep.h"
#include "core/work/privatetemporaryfolder.h"
#include "core/windows/placement/maincaption.h"
#include "platform/app/applicationfolder.h"
#include "platform/ini/partialfile.h"
#include "platform/ini/safefilewriter.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace Module1::DatabaseCommandSteps {

bool confirmReplace(const QString &prompt)
{
    return tiz::ui::msgBox(prompt,
               tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2,
               QStringLiteral("Save"), 1000)
        == tiz::ui::vbYes;
}

bool confirmRestore(const QString &prompt)
{
    return tiz::ui::msgBox(prompt, tiz::ui::vbYesNo | tiz::ui::vbExclamation | tiz::ui::vbDefaultButton2,
                           QStringLiteral("Restore"))
        == tiz::ui::vbYes;
}

void tell(const QString &text)
{
    tiz::ui::msgBox(text, tiz::ui::vbOKOnly);
}

void report(const QString &text)
{
    tiz::ui::msgBox(text, tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
}

void releaseConnection()
{
    CloseConnection();
    SetMainCaption(gAppTitle);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

bool replaceFile(const QString &from, const QString &to, QString *error, const CopyProgress &progress,
                 const std::function<void()> &whenWhole)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(from, source.errorString());
        return false;
    }
    // The copy is built beside `to` and renamed over it only when complete;
    // a full disk is named as such.
    QString reason;
    const qint64 total = source.size();
    qint64 copiedSoFar = 0;
    const bool copied = tiz::ini::SafeFileWriter::replace(
        to,
        [&source, &from, &progress, total, &copiedSoFar](char *buffer, qint64 size, QString *readError) {
            if (progress && !progress(copiedSoFar, total)) {
                *readError = QStringLiteral("the copy was stopped");
                return qint64(-1);
            }
            const qint64 read = source.read(buffer, size);
            if (read < 0)
                *readError = QStringLiteral("cannot read %1: %2").arg(from, source.errorString());
            else
                copiedSoFar += read;
            return read;
        },
        &reason, whenWhole);
    if (!copied && error)
        *error = QStringLiteral("Cannot write %1: %2.").arg(to, reason);
    return copied;
}

QString chooseFile(tiz::ui::FileRequest::Mode mode, const QString &title, const QString &filter,
    const QString &initialPath, const QString &suffix, tiz::ui::ReplaceQuestion replaceQuestion)
{
    tiz::ui::FileRequest request;
    request.mode = mode;
    request.replaceQuestion = replaceQuestion;
    request.title = title;
    request.filter = filter;
    request.initialPath = initialPath;
    request.defaultSuffix = suffix;
    return tiz::ui::responder().file(request);
}

void WorkFolderRemoval::operator()(RunFolder *folder) const
{
    delete folder;
    // Only an empty folder is removed: another run's folder keeps it.
    QDir().rmdir(DatabaseSettings::workFolder());
}

WorkFolder freshWorkFolder(QString *error)
{
    WorkFolder folder(new RunFolder(DatabaseSettings::workFolder(), error));
    if (!folder->isValid())
        return nullptr;
    return folder;
}

QStringList removeWhatKilledRunsLeft()
{
    QStringList removed;
    // In the shared temporary folder only this user's private folders are
    // looked into: a folder another account could write is never swept.
    // Each folder is swept through its handle: a name given meanwhile to
    // another folder or to a link leads the sweep nowhere.
    std::vector<tiz::ini::FolderHandle> parents;
    parents.push_back(tiz::ini::FolderHandle::open(DatabaseSettings::workFolder()));
    for (tiz::ini::FolderHandle &folder : PrivateTemporaryFolder::existing())
        parents.push_back(std::move(folder));
    for (const tiz::ini::FolderHandle &parent : parents) {
        if (!parent.isValid())
            continue;
        removed << RunFolder::removeLeftovers(parent);
        // rmdir removes no link, and only a folder left empty.
        QDir().rmdir(parent.openedAs());
    }
    // Where partial files are built beside the user's when no run folder
    // notes it: the settings files' folder.
    removed << tiz::ini::PartialFile::removeLeftovers(tiz::ApplicationFolder::path());
    return removed;
}

QString restoreWouldRefuse(const QString &refusal)
{
    return QStringLiteral("its restore would refuse it. ") + refusal;
}

WorkProgress::Names backupWindowNames()
{
    return { QStringLiteral("frmBackupProgress"), QStringLiteral("Backup"), QStringLiteral("Backup written"),
             QStringLiteral("Stop the backup") };
}

namespace {

// "The backup was stopped: …", "The restore was stopped: …": the file the
// work was to write is as it was, or none was written.
QString stoppedText(const QString &work, const QString &file)
{
    return QFileInfo::exists(file)
               ? QStringLiteral("The %1 was stopped: the file %2 is as it was.").arg(work, QDir::toNativeSeparators(file))
               : QStringLiteral("The %1 was stopped: no file was written.").arg(work);
}

} // namespace

QString backupStoppedText(const QString &archive)
{
    return stoppedText(QStringLiteral("backup"), archive);
}

QString restoreStoppedText(const QString &target)
{
    return stoppedText(QStringLiteral("restore"), target);
}

bool packBackup(cZip &zip, WorkProgress &progress, QString *error)
{
    const QString step = QStringLiteral("Packing the backup.");
    // libzip tells nothing while it waits for a file it reads or writes the
    // archive's directory: it packs in a thread of its own while the window
    // is served. Each telling is answered by the window at once, so that
    // Stop ends the packing where it was chosen; once the archive is whole
    // and about to replace the old one, Stop has nothing left to stop.
    std::atomic<qint64> written { 0 };
    std::atomic<qint64> total { 1 };
    const auto answered = [&progress](const std::function<bool()> &ask) {
        bool goOn = false;
        QMetaObject::invokeMethod(&progress, [&] { goOn = ask(); }, Qt::BlockingQueuedConnection);
        return goOn;
    };
    zip.Progress = [&](qint64 writtenNow, qint64 totalNow) {
        written = writtenNow;
        total = totalNow;
        return answered([&] { return progress.report(step, writtenNow, totalNow); });
    };
    zip.BeforePlacing = [&] {
        return answered([&] {
            if (!progress.report(step, 1, 1))
                return false;
            progress.holdStop(QStringLiteral("The backup is being put in its place."));
            return true;
        });
    };
    bool packed = false;
    InterruptibleStep::runReporting(
        progress, [&] { return progress.report(step, written, total); }, {}, [&] { packed = zip.Zip(); });
    zip.Progress = {};
    zip.BeforePlacing = {};
    if (!packed) {
        *error = zip.lastError();
        return false;
    }
    return true;
}

QString unpackBackup(cUnzip &unzip, const QString &folder, WorkProgress &progress, QString *error)
{
    const QString step = QStringLiteral("Unpacking the backup.");
    if (!progress.report(step, 0, 1))
        return {};
    for (int i = 2; i <= unzip.FileCount(); ++i)
        unzip.setFileSelected(i, false);
    unzip.UnzipFolder = folder;
    const RestoreBound bound = RestoreBound::unpacked(unzip.FilePackedSize(1), folder);
    unzip.LargestOutput = qMax(qint64(1), bound.bytes);
    unzip.Progress = [&progress, &step](qint64 written, qint64 total) { return progress.report(step, written, total); };
    const bool unpacked = unzip.Unzip();
    unzip.Progress = {};
    if (unpacked)
        return QDir(folder).filePath(unzip.FileName(1));
    if (!unzip.stopped())
        *error = unzip.outputBoundReached() ? bound.unpackedRefusal() : unzip.lastError();
    return {};
}

QString backupEntryOf(cUnzip &unzip, const QString &archive, const QString &marker)
{
    unzip.setZipFile(archive);
    if (!unzip.Directory()) {
        report(unzip.lastError());
        return {};
    }
    if (unzip.FileCount() == 0 || !unzip.FileName(1).contains(marker, Qt::CaseInsensitive)) {
        tell(QStringLiteral("Backup file is empty!"));
        return {};
    }
    return unzip.FileName(1);
}

} // namespace Module1::DatabaseCommandSteps
