#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tiz::test {

// A dump in the server's archive form (pg_dump --format=custom) written by a
// test from the entries and rows it chooses: archive version 1.14 with
// 4-byte integers, as pg_dump 15 writes it. The entries' data offsets are
// written as unknown; a reader takes the data blocks in the file's order.
class DumpArchiveWriter
{
public:
    struct Entry
    {
        int id = 0;
        bool hasData = false;
        QString name;
        QString kind;
        QString schema;
        QString definition;
        QString copyStatement;
        QList<int> dependencies;
    };
    // A table's rows: the pieces as the file holds them (compressed already
    // where the archive's rows are).
    struct Block
    {
        int id = 0;
        QList<QByteArray> pieces;
    };

    // An integer as the archive holds it: a sign byte, then the magnitude
    // least significant byte first.
    static QByteArray integer(qint64 value);
    static QByteArray magnitude(quint32 magnitude, bool negative);
    static QByteArray text(const QByteArray &value);
    static QByteArray nullText() { return integer(-1); }

    // Everything up to the table of contents: `zlib` rows or plain ones.
    static QByteArray header(bool zlib);
    static QByteArray entry(const Entry &entry);
    static QByteArray block(const Block &block);
    static QByteArray archive(bool zlib, const QList<Entry> &entries, const QList<Block> &blocks);

    // `rows` as one zlib stream in pieces of at most `pieceSize` bytes.
    static QList<QByteArray> zlibPieces(const QByteArray &rows, int pieceSize = 4096);
    // `rows` compressed and flushed to a byte's boundary, with the stream
    // not ended: a stream cut there.
    static QByteArray zlibUnended(const QByteArray &rows);
};

} // namespace tiz::test
