#include "core/database/serverrestore/tablestorage.h"

#include <algorithm>

namespace Module1 {

namespace {

    using tiz::schema::ColumnType;

    constexpr qint64 kPage = 8192;
    constexpr qint64 kPageHeader = 24;
    constexpr qint64 kLinePointer = 4;
    constexpr qint64 kMaxAlign = 8;
    // A row's header before its null bitmap.
    constexpr qint64 kRowHeader = 23;
    // A row longer than this has its long values moved out to the table's
    // TOAST table, where they stand in pieces of at most kToastChunk bytes,
    // four pieces a page; in the row each leaves a pointer of 18 bytes.
    constexpr qint64 kToastThreshold = 2032;
    constexpr qint64 kToastChunk = 1996;
    constexpr qint64 kToastChunksPerPage = 4;
    constexpr qint64 kToastPointer = 18;
    // A value of a varying length takes a header of one byte up to this
    // length, else four bytes, aligned to four.
    constexpr qint64 kShortValue = 126;
    // An index page keeps 16 bytes of its own; an index build fills its
    // leaf pages to 90 % and adds a key a page above them (an inner page
    // holding at most 70 % of its room), a meta page, and a high key on
    // each leaf.
    constexpr qint64 kIndexSpecial = 16;
    constexpr qint64 kIndexFillPercent = 90;
    constexpr qint64 kInnerFillPercent = 70;
    constexpr qint64 kIndexEntryHeader = 8;
    constexpr qint64 kIndexNullMask = 4;
    // An index holds each key's value itself, never a pointer to a value
    // moved out of its row: a long value stands whole in its entry (the
    // server compresses it there when it can, which only takes less), up
    // to the largest entry a btree page takes (a longer one fails the
    // index's build).
    constexpr qint64 kLargestIndexEntry = 2704;
    // The free-space and visibility maps a table may be given.
    constexpr qint64 kTableMapPages = 4;

    qint64 alignUp(qint64 bytes, qint64 align) { return (bytes + align - 1) / align * align; }

    // How the server stores a column: a fixed width and its alignment, or
    // its own length (width 0).
    void storageOf(ColumnType type, int *width, int *align)
    {
        switch (type) {
        case ColumnType::Key:
        case ColumnType::Code:
        case ColumnType::Integer:
        case ColumnType::Boolean:
        case ColumnType::Date:
            *width = 4;
            *align = 4;
            return;
        case ColumnType::Money:
        case ColumnType::Real:
        case ColumnType::DateTime:
            *width = 8;
            *align = 8;
            return;
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Blob:
            *width = 0;
            *align = 4;
            return;
        }
    }

    // A varying value's width in its row, from the offset it starts at.
    qint64 varyingEnd(qint64 offset, qint64 length)
    {
        if (length <= kShortValue)
            return offset + 1 + length;
        return alignUp(offset, 4) + 4 + length;
    }

} // namespace

void TableStorage::Pages::put(qint64 bytes, qint64 room)
{
    if (pages == 0 || used + bytes > room) {
        ++pages;
        used = 0;
    }
    used += bytes;
}

void TableStorage::Pages::putCarrying(qint64 bytes, qint64 room)
{
    if (pages > 0 && used + bytes > room) {
        // The page's last entry moves on to the next page, a copy of its
        // key staying behind as the full page's high key.
        ++pages;
        used = last + bytes;
    } else {
        put(bytes, room);
    }
    last = bytes;
}

TableStorage::TableStorage(const tiz::schema::TableDef &table, const QStringList &fields)
{
    for (const tiz::schema::ColumnDef &def : table.columns()) {
        Column column;
        column.field = int(fields.indexOf(def.name, 0));
        for (int i = 0; column.field < 0 && i < fields.size(); ++i)
            if (fields.at(i).compare(def.name, Qt::CaseInsensitive) == 0)
                column.field = i;
        storageOf(def.type, &column.width, &column.align);
        column.defaulted = def.defaultNumber.has_value() || def.type == ColumnType::Key;
        column.binary = def.type == ColumnType::Blob;
        m_columns << column;
    }
    QList<QStringList> indexes = table.indexes();
    if (!table.keyColumn().isEmpty())
        indexes.prepend({ table.keyColumn() });
    for (const QStringList &names : indexes) {
        QList<int> columns;
        for (const QString &name : names)
            for (int i = 0; i < table.columns().size(); ++i)
                if (table.columns().at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                    columns << i;
        m_indexColumns << columns;
        m_indexLeaves << Pages();
        m_largestEntry << 0;
    }
}

qint64 TableStorage::valuesWidth(const QList<int> &columns, const QVector<qint64> &fieldBytes, bool *hasNull) const
{
    qint64 offset = 0;
    for (const int index : columns) {
        const Column &column = m_columns.at(index);
        const qint64 length = column.field >= 0 && column.field < fieldBytes.size() ? fieldBytes.at(column.field)
                              : column.defaulted                                 ? 0
                                                                                 : -1;
        if (length < 0) {
            *hasNull = true;
            continue;
        }
        offset = column.width > 0 ? alignUp(offset, column.align) + column.width : varyingEnd(offset, length);
    }
    return offset;
}

void TableStorage::addRow(const QVector<qint64> &fieldBytes)
{
    ++m_rows;
    QList<int> all;
    for (int i = 0; i < m_columns.size(); ++i)
        all << i;
    bool hasNull = false;
    QVector<qint64> stored = fieldBytes;
    // Binary comes as the text "\x" and two hexadecimal digits a byte.
    for (const Column &column : m_columns)
        if (column.binary && column.field >= 0 && column.field < stored.size() && stored.at(column.field) >= 0)
            stored[column.field] = qMax<qint64>(0, (stored.at(column.field) - 2) / 2);
    // The values as an index stores them: whole, wherever the row's go.
    const QVector<qint64> whole = stored;
    qint64 values = valuesWidth(all, stored, &hasNull);
    const qint64 header = alignUp(kRowHeader + (hasNull ? (m_columns.size() + 7) / 8 : 0), kMaxAlign);
    // Too long a row: its longest varying values go out of it, largest
    // first, until it fits.
    while (header + values > kToastThreshold) {
        int longest = -1;
        for (const Column &column : m_columns)
            if (column.width == 0 && column.field >= 0 && column.field < stored.size()
                && stored.at(column.field) > kToastPointer
                && (longest < 0 || stored.at(column.field) > stored.at(longest)))
                longest = column.field;
        if (longest < 0)
            break;
        m_toastChunks += (stored.at(longest) + kToastChunk - 1) / kToastChunk;
        // The pointer left behind is as wide as a short value of its size.
        stored[longest] = kToastPointer - 1;
        values = valuesWidth(all, stored, &hasNull);
    }
    m_heap.put(alignUp(header + values, kMaxAlign) + kLinePointer, kPage - kPageHeader);
    for (int i = 0; i < m_indexColumns.size(); ++i) {
        bool keyNull = false;
        const qint64 keys = valuesWidth(m_indexColumns.at(i), whole, &keyNull);
        const qint64 entryHeader = alignUp(kIndexEntryHeader + (keyNull ? kIndexNullMask : 0), kMaxAlign);
        const qint64 entry = qMin(alignUp(entryHeader + keys, kMaxAlign), kLargestIndexEntry) + kLinePointer;
        m_indexLeaves[i].putCarrying(entry, (kPage - kPageHeader - kIndexSpecial) * kIndexFillPercent / 100);
        m_largestEntry[i] = qMax(m_largestEntry.at(i), entry);
    }
}

qint64 TableStorage::tableBytes() const
{
    const qint64 toastPages = (m_toastChunks + kToastChunksPerPage - 1) / kToastChunksPerPage;
    // The TOAST table's index: an entry a piece, and its meta page.
    const qint64 toastIndexPages = m_toastChunks > 0 ? 1 + (m_toastChunks * 20 + kPage - 1) / (kPage / 2) : 0;
    return (m_heap.pages + kTableMapPages + toastPages + toastIndexPages) * kPage;
}

QList<qint64> TableStorage::indexBytes() const
{
    QList<qint64> sizes;
    const qint64 innerRoom = (kPage - kPageHeader - kIndexSpecial) * kInnerFillPercent / 100;
    for (int i = 0; i < m_indexLeaves.size(); ++i) {
        // Every page above the leaves (whose high keys their filling
        // counted) holds a key for each page below it, level by level up
        // to one root. An inner page takes entries while it is filled
        // below its fill, so one past it; one is its high key, and its
        // first entry holds no key at all.
        const qint64 leaves = std::max<qint64>(1, m_indexLeaves.at(i).pages);
        qint64 pages = leaves;
        qint64 level = leaves;
        const qint64 perInner = std::max<qint64>(2, innerRoom / std::max<qint64>(m_largestEntry.at(i), 16) + 1);
        while (level > 1) {
            level = (level + perInner - 1) / perInner;
            pages += level;
        }
        sizes << (pages + 1) * kPage;
    }
    return sizes;
}

} // namespace Module1
