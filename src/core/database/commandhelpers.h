#pragma once

#include "core/work/runfolder.h"
#include "core/work/workprogress.h"
#include "platform/ui/responder.h"

#include <QString>
#include <functional>
#include <memory>

class cUnzip;
class cZip;

namespace Module1 {

// Small steps the database commands share.
namespace DatabaseCommandSteps {

// "Are you sure ...?" with the title "Save", Yes/No, question icon, No as
// default and help topic 1000. True on Yes.
bool confirmReplace(const QString &prompt);
// A question of the restore's, answered Yes to go on (No is the default).
bool confirmRestore(const QString &prompt);
// An OK-only message with the application title.
void tell(const QString &text);
// A failure: the reason in an OK-only box with an exclamation mark.
void report(const QString &text);
// Closes and releases gConnection and puts the plain application title up.
void releaseConnection();
// The folder of a path and its file name (for the dialogs' start).
QString folderOf(const QString &path);
// Two paths naming the same file.
bool samePath(const QString &a, const QString &b);
// Told how far a copy is (`copied` of `size` bytes) at each piece; false
// stops it there.
using CopyProgress = std::function<bool(qint64 copied, qint64 size)>;
// Copies `from` over `to` through a partial file beside `to`: the old
// file stays whole until the copy is complete, and whole when `progress`
// stops it. `whenWhole`, when given, is called once the copy is whole,
// just before it takes the old file's place.
bool replaceFile(const QString &from, const QString &to, QString *error, const CopyProgress &progress = {},
                 const std::function<void()> &whenWhole = {});

// Packs the files given to `zip` into its archive, the bar following the
// bytes written; false when it failed (*error says why) or Stop was chosen
// (the existing archive is then as it was).
bool packBackup(cZip &zip, WorkProgress &progress, QString *error);
// Unpacks the archive's first entry (listed by backupEntryOf) into `folder`,
// the bar following the bytes written, bounded by what the entry could
// honestly hold and the folder's free space (RestoreBound). The file
// unpacked, or the empty text when it failed (*error says why) or Stop was
// chosen (progress.stopped(); no file of it is left).
QString unpackBackup(cUnzip &unzip, const QString &folder, WorkProgress &progress, QString *error);
// A file dialog through the dialog seam; the empty text when cancelled. A
// save dialog asks before an existing file is chosen unless `replaceQuestion`
// says the caller asks (confirmReplace) itself.
QString chooseFile(tiz::ui::FileRequest::Mode mode, const QString &title, const QString &filter,
    const QString &initialPath, const QString &suffix = {},
    tiz::ui::ReplaceQuestion replaceQuestion = tiz::ui::ReplaceQuestion::Dialog);
// Reads the archive's directory and checks that its first entry is a backup
// (its name contains `marker`, ".idb" or ".dat"); says why when not. The
// entry's name, or the empty text.
QString backupEntryOf(cUnzip &unzip, const QString &archive, const QString &marker);
// Removes a run's private folder, and the backups' work folder with it once
// no other run holds a folder there: the application folder keeps no empty
// work folder.
struct WorkFolderRemoval
{
    void operator()(RunFolder *folder) const;
};
using WorkFolder = std::unique_ptr<RunFolder, WorkFolderRemoval>;
// A private, empty folder below the backups' work folder, removed with the
// object: nothing left from an earlier run can be taken for this run's file.
WorkFolder freshWorkFolder(QString *error);
// At the program's start: removes what killed runs left in the work folder
// and in the system's temporary folder (RunFolder::removeLeftovers), each
// folder itself once empty, and the partial files they left beside the
// user's files (tiz::ini::PartialFile) and beside the settings files. The
// folders and files removed.
QStringList removeWhatKilledRunsLeft();

// The window of a backup, with its Stop.
WorkProgress::Names backupWindowNames();
// What a stopped backup says: the file chosen is as it was.
QString backupStoppedText(const QString &archive);
// Why a backup was not written when its restore would refuse what it holds:
// "its restore would refuse it. " and the restore's own sentence.
QString restoreWouldRefuse(const QString &refusal);
// What a stopped restore of a database file says: the file it was to
// replace is as it was.
QString restoreStoppedText(const QString &target);

} // namespace DatabaseCommandSteps

} // namespace Module1
