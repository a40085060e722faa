/*
 * Reads a custom-format dump's data blocks in file order, with bounded memory. The first nextBlock
 * opens the file, reads the header again so the reader knows the archive's integer and offset
 * widths, and seeks to the data start given by the table of contents. Each call then passes over
 * what is left of the previous block and returns the next block's id. piece hands out the current
 * block's contents a bounded amount at a time, inflated through zlib when the archive is
 * compressed, and an empty array once the block's zero-length terminator has been read.
 */
#include "core/database/serverrestore/dump/dumpdatablocks.h"

#include "core/database/serverrestore/dump/dumptableofcontents.h"

#include <zlib.h>

namespace Module1 {

namespace {

    constexpr int kDataBlock = 1;    // a table's rows
    constexpr int kLargeObjects = 3; // the large objects' contents
    // What is read of a piece, and inflated of it, at a time.
    constexpr int kReadAtOnce = 256 * 1024;
    constexpr int kInflatedPiece = 256 * 1024;

} // namespace

struct DumpDataBlocks::Inflater
{
    // One zlib stream per block; ended records that zlib reported the stream's end.
    z_stream stream {};
    bool ended = false;

    Inflater() { inflateInit(&stream); }
    ~Inflater() { inflateEnd(&stream); }
};

DumpDataBlocks::DumpDataBlocks(const QString &file, const DumpTableOfContents &contents)
    : m_file(file)
    , m_reader(m_file)
    , m_compression(contents.compression())
    , m_dataStart(contents.dataStart())
{
}

DumpDataBlocks::~DumpDataBlocks() = default;

// Always false; it sets *error so that callers can fail on one line.
bool DumpDataBlocks::fail(const QString &why, QString *error)
{
    *error = why;
    return false;
}

std::optional<int> DumpDataBlocks::nextBlock(QString *error)
{
    error->clear();
    if (!m_opened) {
        // The header's own message is not used; the failure is reported with the file's error
        // text.
        QString ignored;
        if (!m_file.open(QIODevice::ReadOnly) || !m_reader.header(&ignored) || !m_file.seek(m_dataStart)) {
            fail(QStringLiteral("The rows of the backup cannot be read: %1").arg(m_file.errorString()), error);
            return std::nullopt;
        }
        // Refused before any block is read, so no rows of such an archive are handed out.
        if (m_compression == DumpCompression::Other) {
            fail(QStringLiteral("The rows of the backup are compressed with %1, which this program does not read. "
                                "Make the backup with this program's own backup of the server database, or with "
                                "pg_dump -Fc and its rows compressed with gzip (its default) or not at all "
                                "(--compress=gzip or --compress=none).")
                     .arg(m_reader.compressionName()),
                 error);
            return std::nullopt;
        }
        m_opened = true;
    }
    // The rest of a block not read is passed over.
    while (m_inBlock) {
        const std::optional<QByteArray> rest = piece(error);
        if (!rest)
            return std::nullopt;
    }
    // At the file's end, no value comes back and *error is left empty, which tells the end of the
    // blocks apart from a failure.
    if (m_reader.atEnd())
        return std::nullopt;
    const int type = m_reader.byte();
    const int id = m_reader.integer();
    if (m_reader.failed()) {
        fail(QStringLiteral("The rows of the backup are cut short."), error);
        return std::nullopt;
    }
    if (type != kDataBlock) {
        fail(type == kLargeObjects ? QStringLiteral("The backup holds large objects, which no company database has.")
                                   : QStringLiteral("The rows of the backup cannot be read (a block of kind %1).").arg(type),
             error);
        return std::nullopt;
    }
    m_inBlock = true;
    m_pieceLeft = 0;
    m_input.clear();
    // A fresh inflater for each block, so one block's stream state never carries into the next.
    m_inflater.reset(m_compression == DumpCompression::Zlib ? new Inflater : nullptr);
    return id;
}

std::optional<QByteArray> DumpDataBlocks::piece(QString *error)
{
    if (!m_inBlock)
        return QByteArray();
    for (;;) {
        // Compressed input left over from a chunk is inflated before another chunk's length is
        // read.
        if (m_inflater && !m_input.isEmpty())
            return inflated(error);
        if (m_pieceLeft == 0) {
            const int length = m_reader.integer();
            if (m_reader.failed() || length < 0) {
                fail(QStringLiteral("The rows of the backup are cut short or damaged."), error);
                return std::nullopt;
            }
            // A chunk length of zero ends the block; later piece calls return empty because
            // m_inBlock is now false.
            if (length == 0) {
                m_inBlock = false;
                // A stream cut short may end at a row's end: its rows would
                // look whole, and those after the cut be gone.
                if (m_inflater && !m_inflater->ended) {
                    fail(QStringLiteral("The compressed rows of the backup end before their stream does."), error);
                    return std::nullopt;
                }
                return QByteArray();
            }
            m_pieceLeft = length;
        }
        // A piece is read a bounded amount at a time, however long it says it is.
        QByteArray bytes = m_reader.bytes(int(qMin<qint64>(m_pieceLeft, kReadAtOnce)));
        if (m_reader.failed()) {
            fail(QStringLiteral("The rows of the backup are cut short."), error);
            return std::nullopt;
        }
        m_pieceLeft -= bytes.size();
        if (!m_inflater)
            return bytes;
        m_input = std::move(bytes);
    }
}

// Inflates what is left of the current compressed piece, a bounded amount
// at a time; what inflates to nothing yet is passed over.
std::optional<QByteArray> DumpDataBlocks::inflated(QString *error)
{
    z_stream &stream = m_inflater->stream;
    if (m_inflater->ended) {
        fail(QStringLiteral("The compressed rows of the backup go on after their stream's end."), error);
        return std::nullopt;
    }
    // At most 256 KiB comes out per call; a chunk that inflates to more is handed out over several
    // calls, because m_input keeps its unconsumed bytes.
    QByteArray out(kInflatedPiece, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
    stream.avail_in = uInt(m_input.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = ::inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR with all of the input taken only means that zlib needs the next chunk, not that
    // the data is damaged.
    if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && stream.avail_in == 0)) {
        fail(QStringLiteral("The compressed rows of the backup are damaged (%1).")
                 .arg(QString::fromLatin1(stream.msg ? stream.msg : "zlib error")),
             error);
        return std::nullopt;
    }
    m_inflater->ended = result == Z_STREAM_END;
    m_input.remove(0, m_input.size() - qsizetype(stream.avail_in));
    if (m_inflater->ended && !m_input.isEmpty()) {
        fail(QStringLiteral("The compressed rows of the backup go on after their stream's end."), error);
        return std::nullopt;
    }
    out.truncate(out.size() - qsizetype(stream.avail_out));
    // When a chunk yields no output yet, piece reads on rather than return an empty array, which
    // would look like the block's end.
    if (out.isEmpty() && m_input.isEmpty())
        return piece(error);
    return out;
}

} // namespace Module1
