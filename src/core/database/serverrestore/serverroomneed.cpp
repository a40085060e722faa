#include "core/database/serverrestore/serverroomneed.h"

#include "core/database/serverrestore/dumpdatablocks.h"
#include "db/tabledef.h"

#include <QVector>

namespace Module1 {

namespace {

    // The server's page and what of it rows take.
    constexpr qint64 kPage = 8192;
    constexpr qint64 kPageHeader = 24;
    constexpr qint64 kPageRoom = kPage - kPageHeader;
    // A row's header and its place on the page; an index entry's.
    constexpr qint64 kRowHeader = 24;
    constexpr qint64 kLinePointer = 4;
    constexpr qint64 kIndexEntryHeader = 8;
    // What a value takes on the server beyond its text in the backup: a
    // number written as one digit is stored in 8 bytes, a text carries a
    // length of up to 4 bytes, and any value is aligned to 8. A null (\N
    // in the text) takes a bit of its row's header.
    constexpr qint64 kValueBeyondText = 7 + 4;
    // A value longer than this is moved out of its row (and packed): a row
    // wastes at most this much of a page's end.
    constexpr qint64 kLongestInRow = 2032;
    // An index is made with its pages 90 % full, and its inner pages add a
    // few per hundred.
    constexpr qint64 kIndexFillPercent = 90;
    constexpr qint64 kIndexInnerPercent = 3;
    // A table's free-space map and visibility map.
    constexpr qint64 kTableMapPages = 4;
    constexpr qint64 kIndexMetaPages = 2;

    qint64 pagesFor(qint64 bytes, qint64 room) { return (bytes + room - 1) / room; }

    // What one table's rows hold, counted as they pass.
    struct TableCount
    {
        const DumpRestorePlan::TableRows *rows = nullptr;
        qint64 count = 0;
        qint64 text = 0;
        QVector<qint64> columnText;
        qint64 nulls = 0;
        int field = 0;
        // The current field: its length, and whether it began as a null's
        // text does.
        qint64 fieldLength = 0;
        bool nullBegun = false;

        void fieldEnded()
        {
            nulls += fieldLength == 2 && nullBegun;
            fieldLength = 0;
            nullBegun = false;
        }

        void take(const QByteArray &piece)
        {
            text += piece.size();
            const int columns = int(columnText.size());
            qint64 *sizes = columnText.data();
            for (const char c : piece) {
                if (c == '\t') {
                    fieldEnded();
                    ++field;
                } else if (c == '\n') {
                    fieldEnded();
                    ++count;
                    field = 0;
                } else {
                    if (fieldLength == 0)
                        nullBegun = c == '\\';
                    else if (fieldLength == 1)
                        nullBegun = nullBegun && c == 'N';
                    ++fieldLength;
                    if (field < columns)
                        ++sizes[field];
                }
            }
        }

        qint64 columnBytes(const QString &column) const
        {
            for (int i = 0; i < rows->columns.size(); ++i)
                if (rows->columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
                    return columnText.at(i);
            return 0;
        }

        qint64 tableBytes() const
        {
            if (count == 0)
                return kTableMapPages * kPage;
            const qint64 columns = columnText.size();
            const qint64 rowHeader = kRowHeader + ((columns + 63) / 64) * 8;
            const qint64 values = qMax(qint64(0), count * columns - nulls);
            const qint64 rowsBytes = count * (rowHeader + kLinePointer) + values * kValueBeyondText + text;
            const qint64 wasted = qMin(rowsBytes / count, kLongestInRow);
            return (pagesFor(rowsBytes, kPageRoom - wasted) + kTableMapPages) * kPage;
        }

        qint64 indexBytes(const QStringList &columns) const
        {
            qint64 keys = 0;
            for (const QString &column : columns)
                keys += columnBytes(column);
            const qint64 entries = count * (kIndexEntryHeader + kLinePointer + columns.size() * kValueBeyondText) + keys;
            const qint64 leaves = pagesFor(entries, kPageRoom * kIndexFillPercent / 100);
            return (leaves + leaves * kIndexInnerPercent / 100 + kIndexMetaPages) * kPage;
        }

        void addTo(ServerRoomNeed::Figures &figures) const
        {
            figures.tables += tableBytes();
            QList<QStringList> indexes = rows->table->indexes();
            if (!rows->table->keyColumn().isEmpty())
                indexes.prepend({ rows->table->keyColumn() });
            for (const QStringList &columns : indexes) {
                const qint64 index = indexBytes(columns);
                figures.indexes += index;
                figures.largestIndex = qMax(figures.largestIndex, index);
            }
        }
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
    while (const std::optional<int> id = blocks.nextBlock(error)) {
        const DumpRestorePlan::TableRows *rows = plan.rows(*id);
        // What is no table's rows is refused by the load, naming it.
        if (!rows)
            break;
        TableCount count;
        count.rows = rows;
        count.columnText.fill(0, rows->columns.size());
        for (;;) {
            if (progress && !progress(blocks.position(), blocks.fileSize())) {
                error->clear();
                return std::nullopt;
            }
            const std::optional<QByteArray> piece = blocks.piece(error);
            if (!piece)
                return std::nullopt;
            if (piece->isEmpty())
                break;
            count.take(*piece);
            text += piece->size();
            if (text > rowBound) {
                figures.cut = true;
                break;
            }
        }
        count.addTo(figures);
        if (figures.cut)
            return figures;
    }
    if (!error->isEmpty())
        return std::nullopt;
    return figures;
}

} // namespace Module1
