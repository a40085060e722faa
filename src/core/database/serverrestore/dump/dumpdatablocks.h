#pragma once

#include "core/database/serverrestore/dump/dumparchivereader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace Module1 {

class DumpTableOfContents;

// The data blocks of a dump in the server's archive form, read in the
// order the file holds them: each names its entry and holds that entry's
// rows in pieces, zlib-compressed or plain, ended by a piece of length 0.
// Pieces are read, and come out decompressed, a bounded amount at a time,
// so a long piece, or a block that inflates to far more than it holds,
// costs no more memory than any other.
class DumpDataBlocks
{
public:
    DumpDataBlocks(const QString &file, const DumpTableOfContents &contents);
    ~DumpDataBlocks();
    DumpDataBlocks(const DumpDataBlocks &) = delete;
    DumpDataBlocks &operator=(const DumpDataBlocks &) = delete;

    // The entry id of the next block; no value at the end of the file, or
    // on a failure (then *error says why).
    std::optional<int> nextBlock(QString *error);
    // The next part of the current block's rows (at most a few hundred
    // kilobytes); the empty array at the block's end; no value on a failure
    // (*error says why), a compressed stream that has not ended included.
    std::optional<QByteArray> piece(QString *error);
    // How far into the file the reading is, of its size: the restore's
    // progress.
    qint64 position() const { return m_file.pos(); }
    qint64 fileSize() const { return m_file.size(); }

private:
    std::optional<QByteArray> inflated(QString *error);
    bool fail(const QString &why, QString *error);

    struct Inflater;
    QFile m_file;
    DumpArchiveReader m_reader;
    DumpCompression m_compression;
    qint64 m_dataStart;
    bool m_opened = false;
    bool m_inBlock = false;
    // Bytes of the current piece not read yet.
    qint64 m_pieceLeft = 0;
    // Compressed bytes of the current piece not yet inflated.
    QByteArray m_input;
    std::unique_ptr<Inflater> m_inflater;
};

} // namespace Module1
