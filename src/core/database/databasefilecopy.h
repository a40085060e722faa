#pragma once

#include <QString>
#include <functional>

class WorkProgress;

namespace Module1 {

// Copies of database files made through SQLite itself, so a copy is always
// a consistent database even while another connection writes to the file.
class DatabaseFileCopy
{
public:
    // Told how many of the pages are copied (`done` of `total`) after each
    // piece; false stops the copy there.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // Copies `source` to `target` (replaced whole; a failed or stopped copy
    // leaves no target file). False with the reason in *error.
    static bool copy(const QString &source, const QString &target, QString *error, const Progress &progress = {});
    // True when `path` is a readable, undamaged database file; *error says
    // what is wrong otherwise. The check reads every page: it is the step
    // `step` of the window `progress`, and Stop interrupts it (false, with
    // progress.stopped()).
    static bool isDatabase(const QString &path, WorkProgress &progress, const QString &step, QString *error);
};

} // namespace Module1
