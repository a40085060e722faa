#include "exchange/sheetimport/child/sheetfootprint.h"

#include "exchange/sheetimport/child/sheettransfer.h"

#include <QString>
#include <limits>
#include <map>

namespace tiz::sheetimport {

namespace {

// What the heap adds to each block it gives: its own mark, and the block
// rounded up to its step (at most one step less a byte).
constexpr quint64 kAllocationOverhead = 8 + 15;
// A text's own storage beside its characters: its header, its end mark,
// the heap's share, and its place in the reading's list of texts.
constexpr quint64 kTextOverhead = 16 + 2 + kAllocationOverhead + sizeof(QString);
// A tree node of the unreadable cells beside its key and reason.
constexpr quint64 kMapNodeOverhead = 32 + kAllocationOverhead;
// A row beside its cells: its list of cells, its place in the file.
constexpr quint64 kRowBytes = sizeof(SheetRow) + sizeof(int) + kAllocationOverhead;

}  // namespace

bool SheetFootprint::take(quint64 count, quint64 each)
{
    if (count > (std::numeric_limits<quint64>::max() - m_bytes) / each)
        return false;
    m_bytes += count * each;
    return m_bytes <= quint64(m_bound);
}

// Each row's cells are a block of their own.
bool SheetFootprint::takeRows(quint64 count)
{
    return take(count, kRowBytes);
}

quint64 SheetFootprint::cellsRoom(quint64 cells)
{
    return cells * (kRowBytes + sizeof(SheetRow::Cell) + kTextOverhead);
}

bool SheetFootprint::takeCells(quint64 count)
{
    return take(count, sizeof(SheetRow::Cell));
}

bool SheetFootprint::takeUnreadable(quint64 count)
{
    using Entry = std::map<std::pair<std::size_t, std::size_t>, QString>::value_type;
    return take(count, sizeof(Entry) + kMapNodeOverhead);
}

bool SheetFootprint::takeNames(quint64 count)
{
    return take(count, sizeof(QString));
}

bool SheetFootprint::takeSheets(quint64 count)
{
    return take(count, sizeof(SheetTransfer::Sheet));
}

bool SheetFootprint::takeText(qint64 length)
{
    return length >= 0 && take(1, kTextOverhead + 2 * quint64(length));
}

}  // namespace tiz::sheetimport
