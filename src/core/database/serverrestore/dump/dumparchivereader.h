#pragma once

#include <QString>
#include <optional>

class QFile;

namespace Module1 {

// How a dump in the server's archive form (pg_dump --format=custom) stores
// its rows.
enum class DumpCompression { None, Zlib, Other };

// The archive's primitives as pg_dump writes them, read from a file: bytes,
// integers of the archive's width (a sign byte, then the value least
// significant byte first) and length-prefixed texts. Any value out of range
// or past the end of the file marks the reading failed, with no value taken
// from it.
class DumpArchiveReader
{
public:
    explicit DumpArchiveReader(QFile &file);

    bool failed() const { return m_failed; }
    // Why the reading first failed, as words that end a sentence ("the
    // file ends within it"); empty while it has not.
    const QString &failure() const { return m_failure; }
    // Marks the reading failed for `why`, unless it failed before.
    void fail(const QString &why);
    int archiveVersion() const { return m_version; }
    DumpCompression compression() const { return m_compression; }
    // The compression's name as pg_dump's option gives it ("lz4", "zstd").
    const QString &compressionName() const { return m_compressionName; }

    // Archive versions as pg_dump numbers them (major, minor, revision).
    static constexpr int version(int major, int minor) { return (major << 16) | (minor << 8); }

    int byte();
    // 0 on a failure.
    int integer();
    // No value for the archive's null text (and on a failure).
    std::optional<QString> text();
    QString someText() { return text().value_or(QString()); }
    // Up to `length` bytes; fewer only on a failure.
    QByteArray bytes(int length);
    // The file position of an entry's data, which this reader passes over:
    // the rows are read in the order the file holds them.
    void skipOffset();
    // Whether the file ends here (no more data blocks).
    bool atEnd() const;

    // The header up to the table of contents; false with *error on a file
    // that is no such archive or one of a form this reader does not know.
    bool header(QString *error);

private:
    QFile &m_file;
    bool m_failed = false;
    QString m_failure;
    int m_version = 0;
    int m_intSize = 4;
    int m_offsetSize = 8;
    DumpCompression m_compression = DumpCompression::None;
    QString m_compressionName;
};

} // namespace Module1
