#include "core/database/serverrestore/dump/dumptableofcontents.h"

#include <QFile>

namespace Module1 {

namespace {

    // A company's table of contents lists about 400 entries (its tables,
    // their rows, keys, sequences, indexes and views); one ten times as long
    // is no company's, and is refused before any entry of it is read.
    constexpr int kMostEntries = 4000;
    // The bytes those entries take in the file: a company's take a few
    // hundred kilobytes.
    constexpr qint64 kLargestContents = 16 * 1024 * 1024;

    std::optional<DumpEntry> entryOf(DumpArchiveReader &reader)
    {
        using Reader = DumpArchiveReader;
        DumpEntry entry;
        entry.id = reader.integer();
        entry.hasData = reader.integer() != 0;
        reader.someText(); // the catalogue's table
        reader.someText(); // the object's number
        entry.name = reader.someText();
        entry.kind = reader.someText();
        reader.integer(); // the section
        entry.definition = reader.someText();
        reader.someText(); // the statement that drops it
        entry.copyStatement = reader.someText();
        entry.schema = reader.someText();
        reader.someText(); // the tablespace
        if (reader.archiveVersion() >= Reader::version(1, 14))
            reader.someText(); // the table's access method
        if (reader.archiveVersion() >= Reader::version(1, 16))
            reader.integer(); // the kind of relation
        reader.someText(); // the owner
        reader.someText(); // WITH OIDS, from before PostgreSQL 12
        while (const std::optional<QString> dependency = reader.text()) {
            if (entry.dependencies.size() > kMostEntries)
                reader.fail(QStringLiteral("an entry depends on more than %1 others, where a company's depend on "
                                           "a few")
                                .arg(kMostEntries));
            if (reader.failed())
                return std::nullopt;
            entry.dependencies << dependency->toInt();
        }
        reader.skipOffset();
        if (reader.failed())
            return std::nullopt;
        return entry;
    }

} // namespace

const DumpEntry *DumpTableOfContents::entry(int id) const
{
    const auto found = m_byId.constFind(id);
    return found == m_byId.constEnd() ? nullptr : &m_entries.at(*found);
}

std::optional<DumpTableOfContents> DumpTableOfContents::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    DumpArchiveReader reader(file);
    if (!reader.header(error))
        return std::nullopt;
    const int count = reader.integer();
    if (!reader.failed() && count < 0)
        reader.fail(QStringLiteral("its count of entries is negative"));
    if (reader.failed()) {
        *error = QStringLiteral("The table of contents of the backup cannot be read: %1.").arg(reader.failure());
        return std::nullopt;
    }
    if (count > kMostEntries) {
        *error = QStringLiteral("The table of contents of the backup lists %1 entries, where a company's lists "
                                "about 400; a backup of more than %2 is no company's.")
                     .arg(count)
                     .arg(kMostEntries);
        return std::nullopt;
    }
    const qint64 start = file.pos();
    DumpTableOfContents contents;
    contents.m_compression = reader.compression();
    contents.m_entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::optional<DumpEntry> entry = entryOf(reader);
        if (!entry) {
            *error = QStringLiteral("The table of contents of the backup cannot be read at its entry %1 of %2: %3.")
                         .arg(i + 1)
                         .arg(count)
                         .arg(reader.failure());
            return std::nullopt;
        }
        if (file.pos() - start > kLargestContents) {
            *error = QStringLiteral("The table of contents of the backup takes more than %1 MB, where a "
                                    "company's takes a few hundred kilobytes.")
                         .arg(kLargestContents / (1024 * 1024));
            return std::nullopt;
        }
        // Two entries under one id would give one the other's rows.
        if (contents.m_byId.contains(entry->id)) {
            *error = QStringLiteral("The table of contents of the backup lists two entries under the id %1.")
                         .arg(entry->id);
            return std::nullopt;
        }
        contents.m_byId.insert(entry->id, contents.m_entries.size());
        contents.m_entries << *entry;
    }
    contents.m_dataStart = file.pos();
    return contents;
}

} // namespace Module1
