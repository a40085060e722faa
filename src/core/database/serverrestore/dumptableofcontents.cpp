#include "core/database/serverrestore/dumptableofcontents.h"

#include <QFile>

namespace Module1 {

namespace {

    constexpr int kMostEntries = 1000000;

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
            if (reader.failed() || entry.dependencies.size() > kMostEntries)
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
    for (const DumpEntry &entry : m_entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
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
    const QString unreadable = QStringLiteral("The table of contents of the backup cannot be read.");
    const int count = reader.integer();
    if (reader.failed() || count < 0 || count > kMostEntries) {
        *error = unreadable;
        return std::nullopt;
    }
    DumpTableOfContents contents;
    contents.m_compression = reader.compression();
    for (int i = 0; i < count; ++i) {
        const std::optional<DumpEntry> entry = entryOf(reader);
        if (!entry) {
            *error = unreadable;
            return std::nullopt;
        }
        contents.m_entries << *entry;
    }
    contents.m_dataStart = file.pos();
    return contents;
}

} // namespace Module1
