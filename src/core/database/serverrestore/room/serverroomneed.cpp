/*
 * Reads each table's rows from the backup's data blocks, a piece at a time, and counts each
 * field's byte length into a TableStorage per table, which gives the sizes of the table and of its
 * indexes. ServerRoomNeed::of walks the blocks in order and feeds each block's pieces to a
 * RowReader. After each block it adds that reader's totals to the Figures. Reading stops early
 * once the rows' text passes rowBound, and the figures are then marked cut.
 */
#include "core/database/serverrestore/room/serverroomneed.h"

#include "core/database/serverrestore/dump/dumpdatablocks.h"
#include "core/database/serverrestore/tablestorage.h"
#include "db/tabledef.h"

#include <QVector>

namespace Module1 {

namespace {

    // One table's rows read as they pass, a field at a time: each value's
    // length once the backup's escapes are read (a backslash and the
    // character after it are one byte), a null as the two characters \N.
    class RowReader
    {
    public:
        RowReader(const DumpRestorePlan::TableRows &rows)
            : m_storage(*rows.table, rows.columns)
        {
            m_fields.reserve(rows.columns.size());
        }

        // State lives in members, so a field, a row or an escape split across two pieces carries
        // on into the next call.
        void take(const QByteArray &piece)
        {
            for (const char c : piece) {
                if (m_escaped) {
                    m_escaped = false;
                    ++m_raw;
                    // m_raw counts the field's characters as written. A field that is exactly "\N"
                    // ends with m_raw at 2 and m_nullSoFar set. In "a\N", m_raw reaches 3, so it
                    // counts as 2 bytes, not a null.
                    m_nullSoFar = m_raw == 2 && c == 'N';
                } else if (c == '\t') {
                    fieldEnded();
                } else if (c == '\n') {
                    fieldEnded();
                    m_storage.addRow(m_fields);
                    m_fields.clear();
                } else {
                    // An escape and the character after it are one byte.
                    m_escaped = c == '\\';
                    m_nullSoFar = false;
                    ++m_bytes;
                    ++m_raw;
                }
            }
        }

        void addTo(ServerRoomNeed::Figures &figures) const
        {
            figures.tables += m_storage.tableBytes();
            for (const qint64 index : m_storage.indexBytes()) {
                figures.indexes += index;
                figures.largestIndex = qMax(figures.largestIndex, index);
            }
        }

    private:
        void fieldEnded()
        {
            // -1 marks a null field for addRow; any other field gives its unescaped length.
            m_fields << (m_nullSoFar && m_raw == 2 ? -1 : m_bytes);
            m_bytes = 0;
            m_raw = 0;
            m_nullSoFar = false;
        }

        TableStorage m_storage;
        QVector<qint64> m_fields;
        qint64 m_bytes = 0;
        qint64 m_raw = 0;
        bool m_escaped = false;
        bool m_nullSoFar = false;
    };

} // namespace

QString ServerRoomNeed::stepText()
{
    return QStringLiteral("Working out the room the company takes on the server.");
}

std::optional<ServerRoomNeed::Figures> ServerRoomNeed::of(const QString &dump, const DumpTableOfContents &contents,
                                                          const DumpRestorePlan &plan, qint64 rowBound,
                                                          const Progress &progress, QString *error)
{
    error->clear();
    Figures figures;
    DumpDataBlocks blocks(dump, contents);
    qint64 text = 0;
    // nextBlock gives no value both at the end and on failure; *error tells the two apart after
    // the loop.
    while (const std::optional<int> id = blocks.nextBlock(error)) {
        const DumpRestorePlan::TableRows *rows = plan.rows(*id);
        // What is no table's rows is refused by the load, naming it.
        if (!rows)
            break;
        RowReader count(*rows);
        for (;;) {
            // Asked before each piece. A false answer returns no value with *error empty, which
            // tells a stop apart from a failure.
            if (progress && !progress(blocks.position(), blocks.fileSize())) {
                error->clear();
                return std::nullopt;
            }
            const std::optional<QByteArray> piece = blocks.piece(error);
            if (!piece)
                return std::nullopt;
            // An empty piece ends this block's rows.
            if (piece->isEmpty())
                break;
            count.take(*piece);
            text += piece->size();
            // text sums the bytes of all blocks, so the bound applies to the backup's whole row
            // text, not to one table's.
            if (text > rowBound) {
                figures.cut = true;
                break;
            }
        }
        // The table read so far is counted even when cut, so cut figures are a floor.
        count.addTo(figures);
        if (figures.cut)
            return figures;
    }
    // Also reached after a block with no plan entry; the figures are then those of the blocks
    // before it.
    if (!error->isEmpty())
        return std::nullopt;
    return figures;
}

} // namespace Module1
