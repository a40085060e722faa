#include "support/dumparchivewriter.h"

#include <zlib.h>

namespace tiz::test {

namespace {

    QByteArray deflated(const QByteArray &rows, int flush)
    {
        z_stream stream {};
        deflateInit(&stream, Z_BEST_SPEED);
        QByteArray out(int(deflateBound(&stream, uLong(rows.size()))) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(rows.constData()));
        stream.avail_in = uInt(rows.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.truncate(out.size() - qsizetype(stream.avail_out));
        deflateEnd(&stream);
        return out;
    }

} // namespace

QByteArray DumpArchiveWriter::integer(qint64 value)
{
    return magnitude(quint32(value < 0 ? -value : value), value < 0);
}

QByteArray DumpArchiveWriter::magnitude(quint32 magnitude, bool negative)
{
    QByteArray bytes(1, negative ? '\1' : '\0');
    for (int i = 0; i < 4; ++i)
        bytes += char((magnitude >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray DumpArchiveWriter::text(const QByteArray &value)
{
    return integer(value.size()) + value;
}

QByteArray DumpArchiveWriter::header(bool zlib)
{
    QByteArray bytes("PGDMP");
    bytes += QByteArray::fromHex("010e00" "04" "08" "01");
    bytes += integer(zlib ? -1 : 0);
    for (int i = 0; i < 7; ++i)
        bytes += integer(0); // the time it was written
    return bytes + text("company") + text("15.0") + text("15.0");
}

QByteArray DumpArchiveWriter::entry(const Entry &entry)
{
    QByteArray bytes = integer(entry.id) + integer(entry.hasData ? 1 : 0) + text("0") + text("0")
        + text(entry.name.toUtf8()) + text(entry.kind.toUtf8()) + integer(entry.hasData ? 2 : 1)
        + text(entry.definition.toUtf8()) + text("") + text(entry.copyStatement.toUtf8())
        + text(entry.schema.toUtf8()) + text("") + text("") + text("owner") + text("false");
    for (int dependency : entry.dependencies)
        bytes += text(QByteArray::number(dependency));
    bytes += nullText();
    // The data's offset, not known.
    return bytes + QByteArray(1, '\1') + QByteArray(8, '\0');
}

QByteArray DumpArchiveWriter::block(const Block &block)
{
    QByteArray bytes = QByteArray(1, '\1') + integer(block.id);
    for (const QByteArray &piece : block.pieces)
        bytes += integer(piece.size()) + piece;
    return bytes + integer(0);
}

QByteArray DumpArchiveWriter::archive(bool zlib, const QList<Entry> &entries, const QList<Block> &blocks)
{
    QByteArray bytes = header(zlib) + integer(entries.size());
    for (const Entry &each : entries)
        bytes += entry(each);
    for (const Block &each : blocks)
        bytes += block(each);
    return bytes;
}

QList<QByteArray> DumpArchiveWriter::zlibPieces(const QByteArray &rows, int pieceSize)
{
    const QByteArray stream = deflated(rows, Z_FINISH);
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < stream.size(); at += pieceSize)
        pieces << stream.mid(at, pieceSize);
    return pieces;
}

QByteArray DumpArchiveWriter::zlibUnended(const QByteArray &rows)
{
    return deflated(rows, Z_SYNC_FLUSH);
}

} // namespace tiz::test
