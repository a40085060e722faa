#pragma once

#include "core/database/serverrestore/dump/dumparchivereader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace Module1 {

// One entry of a dump's table of contents as the archive holds it. Its
// texts are pg_dump's statements; the program reads them as data (a kind,
// a name, the columns of a table's rows) and never runs any of them.
struct DumpEntry
{
    int id = 0;
    bool hasData = false;
    QString kind;
    QString name;
    QString schema;
    QString definition;
    QString copyStatement;
    // The entries it depends on (an index on its table).
    QList<int> dependencies;
};

// The table of contents of a dump in the server's archive form (pg_dump
// --format=custom), read from the file itself, and where its data starts.
// One far larger than a company's is refused before its entries are read.
class DumpTableOfContents
{
public:
    // No value when the file is no such archive, or one of a form this
    // reader does not know (*error says which).
    static std::optional<DumpTableOfContents> read(const QString &file, QString *error);

    const QList<DumpEntry> &entries() const { return m_entries; }
    // The entry of that id, or none. No two entries share an id.
    const DumpEntry *entry(int id) const;
    DumpCompression compression() const { return m_compression; }
    // Where the first data block starts in the file.
    qint64 dataStart() const { return m_dataStart; }

private:
    QList<DumpEntry> m_entries;
    QHash<int, qsizetype> m_byId;
    DumpCompression m_compression = DumpCompression::None;
    qint64 m_dataStart = 0;
};

} // namespace Module1
