#pragma once

#include "core/database/backupcheck/dumptableofcontents.h"

#include <QList>
#include <QString>

namespace Module1 {

// What pg_restore tells of a dump without restoring any of it: the entries
// of its table of contents that a restore takes as schema and as data
// (`pg_restore --list`), the text of the schema entries (`--schema-only -f -`)
// and the text of its sequence settings; and its entries as the file holds
// them. The same options as the restore
// itself, so that the text is what the restore would run.
struct DumpContents
{
    // Every entry, in the order a restore takes them.
    QString list;
    QString schemaList;
    QString dataList;
    QString schemaText;
    QString sequenceText;
    // The entries as the archive holds them, with the COPY statement of
    // each table's rows.
    QList<DumpEntry> entries;
};

} // namespace Module1
