#include "exchange/sheetimport/child/sheetfootprint.h"

#include "exchange/sheetimport/child/sheettransfer.h"

#include <QString>
#include <limits>
#include <map>

namespace tiz::sheetimport {

namespace {

// A text's own storage beside its characters (its header and end mark).
constexpr quint64 kTextOverhead = 32;
// A tree node of the unreadable cells beside its key and reason.
constexpr quint64 kMapNodeOverhead = 32;

}  // namespace

bool SheetFootprint::take(quint64 count, quint64 each)
{
    if (count > (std::numeric_limits<quint64>::max() - m_bytes) / each)
        return false;
    m_bytes += count * each;
    return m_bytes <= quint64(m_bound);
}

bool SheetFootprint::takeRows(quint64 count)
{
    return take(count, sizeof(SheetRow) + sizeof(int));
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
