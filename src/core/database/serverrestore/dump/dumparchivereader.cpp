#include "core/database/serverrestore/dump/dumparchivereader.h"

#include <QFile>

#include <limits>

namespace Module1 {

namespace {

    constexpr int kOldestRead = DumpArchiveReader::version(1, 12); // PostgreSQL 9.5
    constexpr int kNewestRead = DumpArchiveReader::version(1, 16); // PostgreSQL 17
    constexpr int kCustomFormat = 1;
    // The longest text of a company's table of contents (a view's
    // definition) is a few kilobytes; a longer one is no dump of this
    // program's, and is not read into memory.
    constexpr int kLongestText = 1024 * 1024;

} // namespace

DumpArchiveReader::DumpArchiveReader(QFile &file)
    : m_file(file)
{
}

void DumpArchiveReader::fail(const QString &why)
{
    if (!m_failed)
        m_failure = why;
    m_failed = true;
}

int DumpArchiveReader::byte()
{
    char c = 0;
    if (!m_file.getChar(&c))
        fail(QStringLiteral("the file ends within it"));
    return static_cast<unsigned char>(c);
}

int DumpArchiveReader::integer()
{
    const bool negative = byte() != 0;
    quint64 value = 0;
    for (int i = 0; i < m_intSize; ++i) {
        const quint64 part = quint64(byte());
        if (i < 4)
            value |= part << (8 * i);
        else if (part != 0)
            fail(QStringLiteral("a number in it is larger than any a backup holds"));
    }
    // Checked before the sign is applied: the largest negative integer
    // would have no positive counterpart to negate.
    if (!m_failed && value > quint64(std::numeric_limits<int>::max()))
        fail(QStringLiteral("a number in it is larger than any a backup holds"));
    if (m_failed)
        return 0;
    return negative ? -int(value) : int(value);
}

std::optional<QString> DumpArchiveReader::text()
{
    const int length = integer();
    if (length < 0 || m_failed)
        return std::nullopt;
    if (length > kLongestText) {
        fail(QStringLiteral("a text in it is %1 bytes long, where the longest of a company's (a view's "
                            "definition) takes a few kilobytes")
                 .arg(length));
        return std::nullopt;
    }
    return QString::fromUtf8(bytes(length));
}

QByteArray DumpArchiveReader::bytes(int length)
{
    const QByteArray read = m_file.read(length);
    if (read.size() != length)
        fail(QStringLiteral("the file ends within it"));
    return read;
}

void DumpArchiveReader::skipOffset()
{
    byte(); // whether the offset is known
    for (int i = 0; i < m_offsetSize; ++i)
        byte();
}

bool DumpArchiveReader::atEnd() const
{
    return m_file.atEnd();
}

bool DumpArchiveReader::header(QString *error)
{
    const QByteArray magic = m_file.read(5);
    if (magic != "PGDMP") {
        // pg_dump's plain form is an SQL script, which is never run.
        *error = (magic.startsWith("--") || magic.startsWith("SET ")
                      ? QStringLiteral("The backup is a plain SQL script, which this program does not restore.")
                      : QStringLiteral("The backup is no dump in the server's archive form."))
            + QStringLiteral(" Make the backup with this program's own backup of the server database, or with "
                             "pg_dump -Fc (its archive form).");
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
    if (m_version >= version(1, 15)) {
        // The algorithm: none, gzip, lz4, zstd.
        const int algorithm = byte();
        m_compression = algorithm == 0 ? DumpCompression::None
            : algorithm == 1           ? DumpCompression::Zlib
                                       : DumpCompression::Other;
        m_compressionName = algorithm == 2 ? QStringLiteral("lz4")
            : algorithm == 3               ? QStringLiteral("zstd")
                                           : QStringLiteral("algorithm %1").arg(algorithm);
    } else {
        // The zlib level, -1 for its default.
        const int level = integer();
        m_compression = level == 0 ? DumpCompression::None
            : level >= -1 && level <= 9 ? DumpCompression::Zlib
                                        : DumpCompression::Other;
        m_compressionName = QStringLiteral("zlib level %1").arg(level);
    }
    for (int i = 0; i < 7; ++i)
        integer(); // the time it was written
    someText(); // the database's name
    someText(); // the server's version
    someText(); // pg_dump's version
    if (m_failed) {
        *error = QStringLiteral("The header of the backup cannot be read.");
        return false;
    }
    return true;
}

} // namespace Module1
