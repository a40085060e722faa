#include "core/database/backupcheck/dumptableofcontents.h"

#include <QFile>

#include <limits>

namespace Module1 {

namespace {

    // Archive versions as pg_dump numbers them (major, minor, revision).
    constexpr int version(int major, int minor) { return (major << 16) | (minor << 8); }
    constexpr int kOldestRead = version(1, 12); // PostgreSQL 9.5
    constexpr int kNewestRead = version(1, 16); // PostgreSQL 17
    constexpr int kCustomFormat = 1;
    // No text of a company's schema comes near it; a larger one is no dump
    // of this program's, and is not read into memory.
    constexpr int kLongestText = 64 * 1024 * 1024;
    constexpr int kMostEntries = 1000000;

    class ArchiveReader
    {
    public:
        explicit ArchiveReader(QFile &file)
            : m_file(file)
        {
        }

        bool failed() const { return m_failed; }
        int archiveVersion() const { return m_version; }

        int byte()
        {
            char c = 0;
            if (!m_file.getChar(&c))
                m_failed = true;
            return static_cast<unsigned char>(c);
        }

        // A sign byte, then the value's bytes, least significant first.
        int integer()
        {
            const bool negative = byte() != 0;
            quint64 value = 0;
            for (int i = 0; i < m_intSize; ++i) {
                const quint64 part = quint64(byte());
                if (i < 4)
                    value |= part << (8 * i);
                else if (part != 0)
                    m_failed = true;
            }
            if (value > quint64(std::numeric_limits<int>::max()))
                m_failed = true;
            return negative ? -int(value) : int(value);
        }

        // No value for the archive's null text.
        std::optional<QString> text()
        {
            const int length = integer();
            if (length < 0 || m_failed)
                return std::nullopt;
            if (length > kLongestText) {
                m_failed = true;
                return std::nullopt;
            }
            const QByteArray bytes = m_file.read(length);
            if (bytes.size() != length)
                m_failed = true;
            return QString::fromUtf8(bytes);
        }

        QString someText() { return text().value_or(QString()); }

        bool header(QString *error)
        {
            if (m_file.read(5) != "PGDMP") {
                *error = QStringLiteral("The backup is no dump in the server's archive form.");
                return false;
            }
            const int major = byte();
            const int minor = byte();
            m_version = version(major, minor) | byte();
            m_intSize = byte();
            const int offsetSize = byte();
            const int format = byte();
            if (m_failed || m_version < kOldestRead || m_version > (kNewestRead | 0xFF) || format != kCustomFormat
                || m_intSize < 1 || m_intSize > 8 || offsetSize < 1 || offsetSize > 8) {
                *error = QStringLiteral("The backup is a dump of a form this program does not read (version %1.%2).")
                             .arg(major)
                             .arg(minor);
                return false;
            }
            m_offsetSize = offsetSize;
            if (m_version >= version(1, 15))
                byte(); // the compression
            else
                integer();
            for (int i = 0; i < 7; ++i)
                integer(); // the time it was written
            someText(); // the database's name
            someText(); // the server's version
            someText(); // pg_dump's version
            return !m_failed;
        }

        std::optional<DumpEntry> entry()
        {
            DumpEntry entry;
            entry.id = integer();
            entry.hasData = integer() != 0;
            someText(); // the catalogue's table
            someText(); // the object's number
            entry.name = someText();
            entry.kind = someText();
            integer(); // the section
            entry.definition = someText();
            someText(); // the statement that drops it
            entry.copyStatement = someText();
            someText(); // the schema
            someText(); // the tablespace
            if (m_version >= version(1, 14))
                someText(); // the table's access method
            if (m_version >= version(1, 16))
                integer(); // the kind of relation
            someText(); // the owner
            someText(); // WITH OIDS, from before PostgreSQL 12
            for (int dependency = 0; text() && !m_failed; ++dependency)
                if (dependency > kMostEntries)
                    m_failed = true;
            // Where the entry's data starts: a flag and an offset.
            byte();
            for (int i = 0; i < m_offsetSize; ++i)
                byte();
            if (m_failed)
                return std::nullopt;
            return entry;
        }

    private:
        QFile &m_file;
        bool m_failed = false;
        int m_version = 0;
        int m_intSize = 4;
        int m_offsetSize = 8;
    };

} // namespace

std::optional<QList<DumpEntry>> DumpTableOfContents::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    ArchiveReader reader(file);
    if (!reader.header(error))
        return std::nullopt;
    const int count = reader.integer();
    if (reader.failed() || count < 0 || count > kMostEntries) {
        *error = QStringLiteral("The table of contents of the backup cannot be read.");
        return std::nullopt;
    }
    QList<DumpEntry> entries;
    for (int i = 0; i < count; ++i) {
        const std::optional<DumpEntry> entry = reader.entry();
        if (!entry) {
            *error = QStringLiteral("The table of contents of the backup cannot be read.");
            return std::nullopt;
        }
        entries << *entry;
    }
    return entries;
}

} // namespace Module1
