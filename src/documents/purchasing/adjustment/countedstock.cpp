/*
 * Compares a count's stock and cost, as the window read them, with what the database holds once
 * the items are locked, and words the question put to the clerk. The constructor takes each grid
 * row with a numeric count and notes its key, name, stock read, count and cost read, and whether
 * the clerk left the cost as read. readUnderLock() sends the caller's steps, the items' lock and a
 * fresh read of their stock and cost, and fills the moved list. Use question() and showIn() only
 * after that read, when the list is not empty.
 */
#include "documents/purchasing/adjustment/countedstock.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "db/storednumber.h"
#include "documents/purchasing/adjustment/adjustmentitemquery.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/text/decimalrounding.h"

#include <QHash>
#include <QStringList>

namespace tiz::documents {

namespace countedstock_detail {

    // A quantity at the places a quantity keeps, so that the sums of two
    // reads compare equal when their rows are the same.
    double quantity(double value)
    {
        // Rounded to the places a quantity is stored at, so a sum with floating noise past them
        // equals the same sum read again.
        return text::roundedOnDecimalValue(value, schema::StoredNumber::kRatePlaces);
    }

    QString quantityText(double value)
    {
        return tiz::Value(quantity(value)).toText();
    }

    // The items the question lists by name; the rest are counted.
    constexpr std::size_t kItemsNamed = 20;

    // One item's figures from the locked read: its stock, already rounded, and its cost.
    struct Now
    {
        double stock = 0;
        double cost = 0;
    };

    // The stock and cost of each item of `read`, by key; false when the read
    // failed.
    bool readNow(db::Statement &read, QHash<std::int64_t, Now> &now)
    {
        // A null On_Hand or YourCost counts as 0, and a key read twice keeps its last row.
        while (read.next())
            now.insert(read.value(QStringLiteral("ProductKey")).toInteger(),
                       { quantity(Module1::NumOrZero(read.value(QStringLiteral("On_Hand")))),
                         Module1::NumOrZero(read.value(QStringLiteral("YourCost"))) });
        // failed() tells a read error apart from the plain end of the rows.
        return !read.failed();
    }

    // One moved item's line of the question.
    QString movedLine(const CountedStock::Moved &item)
    {
        // The wording depends on whether the stock moved. With 10 read, 8 now and a count of 12,
        // the line reads "8 on hand now (10 when the count was opened); the count of 12 makes a
        // difference of 4".
        QString line = item.stockMoved()
            ? QStringLiteral("%1: %2 on hand now (%3 when the count was opened); the count of %4 makes a "
                             "difference of %5")
                  .arg(item.item, quantityText(item.now), quantityText(item.read), quantityText(item.counted),
                       quantityText(item.counted - item.now))
            : QStringLiteral("%1: the count of %2 makes a difference of %3")
                  .arg(item.item, quantityText(item.counted), quantityText(item.counted - item.now));
        // The cost clause is added only when the cost moved.
        if (item.costMoved())
            line += QStringLiteral(" at a cost of %1 now (%2 when the count was opened)")
                        .arg(tiz::Value(item.costNow).toText(), tiz::Value(item.costRead).toText());
        return line + QLatin1Char('.');
    }

}  // namespace countedstock_detail

CountedStock::CountedStock(const db::Recordset &rows, std::int32_t location) : m_location(location)
{
    using countedstock_detail::quantity;
    const int key = rows.fieldIndex(QStringLiteral("ProductKey"));
    const int name = rows.fieldIndex(QStringLiteral("FullName"));
    const int onHand = rows.fieldIndex(QStringLiteral("On_Hand"));
    const int typed = rows.fieldIndex(QStringLiteral("NewQuantity"));
    const int cost = rows.fieldIndex(QStringLiteral("YourCost"));
    const int itemCost = rows.fieldIndex(QStringLiteral("ItemCost"));
    // A grid that lacks any of these columns counts nothing, so readUnderLock() later reports no
    // moves.
    if (key < 0 || onHand < 0 || typed < 0 || cost < 0 || itemCost < 0)
        return;
    // Only rows read so far are taken.
    for (int row = 0; row < rows.rowsRead(); ++row) {
        const tiz::Value &count = rows.valueRefAt(row, typed);
        // A blank or non-numeric count leaves the item uncounted, so its stock is never compared.
        if (count.isEmptyOrNull() || !Module1::IsNumeric(count))
            continue;
        const double costRead = Module1::NumOrZero(rows.valueRefAt(row, itemCost));
        // The last field is true when YourCost still equals ItemCost, that is, when the clerk
        // typed no cost of their own: 5.5 against 5.5 gives true.
        m_counted.push_back({ row, static_cast<std::int64_t>(Module1::NumOrZero(rows.valueRefAt(row, key))),
                              Module1::FieldText(rows.valueRefAt(row, name)).toText(),
                              quantity(Module1::NumOrZero(rows.valueRefAt(row, onHand))),
                              modFunctions::ToDouble(count), costRead,
                              Module1::NumOrZero(rows.valueRefAt(row, cost)) == costRead });
    }
}

bool CountedStock::readUnderLock(db::Connection &connection, const std::vector<db::BatchStep> &first)
{
    using countedstock_detail::quantity;
    // Cleared on each attempt, so a repeated save lists only what this read found.
    m_moved.clear();
    // With nothing counted, nothing is locked or read.
    if (m_counted.empty())
        return true;
    std::vector<std::int64_t> keys;
    keys.reserve(m_counted.size());
    for (const Counted &item : m_counted)
        keys.push_back(item.key);
    const core::ItemKeySet items(keys);
    const AdjustmentItemQuery query = AdjustmentItemQuery::stockOf(connection.engine(), m_location, items);
    // On the server the hold and the read go in one round trip; the read's
    // rows wait for its run below.
    std::vector<db::BatchStep> steps = core::ItemRowsLock::of(connection.engine(), items);
    // When the lock has steps, the caller's steps go ahead of it and the stock read goes last, all
    // in one batch. When it has none, nothing is sent before the read below.
    if (!steps.empty()) {
        steps.insert(steps.begin(), first.begin(), first.end());
        steps.push_back({ query.sql, query.values });
        if (!connection.executeBatch(steps))
            return false;
    }
    db::Statement read = connection.prepare(query.sql, db::Connection::StatementUse::Once);
    QHash<std::int64_t, countedstock_detail::Now> now;
    // A failed prepare, run or row read returns false and leaves the moved list empty.
    if (!read.isValid() || !read.exec(query.values) || !countedstock_detail::readNow(read, now))
        return false;
    for (const Counted &item : m_counted) {
        // An item deleted meanwhile has nothing on hand, and keeps the cost
        // the window read.
        const countedstock_detail::Now current = now.value(item.key, { 0.0, item.costRead });
        // costNow starts as the cost read, and changes only under the rule below.
        Moved moved { item.row, item.item, item.read, current.stock, item.counted, item.costRead, item.costRead };
        // The cost values a difference stored, unless the clerk typed one.
        if (item.itemCost && quantity(item.counted - current.stock) != 0)
            moved.costNow = current.cost;
        // Items where neither the stock nor the cost moved are left out of the question.
        if (moved.stockMoved() || moved.costMoved())
            m_moved.push_back(moved);
    }
    return true;
}

QString CountedStock::question() const
{
    QStringList lines;
    bool costs = false;
    for (std::size_t i = 0; i < m_moved.size(); ++i) {
        // Every moved item is scanned, including those past the named limit, so the wording
        // mentions costs if any item's cost moved.
        costs = costs || m_moved[i].costMoved();
        if (i < countedstock_detail::kItemsNamed)
            lines << countedstock_detail::movedLine(m_moved[i]);
    }
    // With 23 moved items, 20 are named and a line "… and 3 more items." follows.
    if (m_moved.size() > countedstock_detail::kItemsNamed)
        lines << QStringLiteral("… and %1 more items.").arg(m_moved.size() - countedstock_detail::kItemsNamed);
    if (!costs)
        return QStringLiteral("The stock on hand has changed since the count was opened:\n%1\n\nStore the "
                              "adjustment with these differences?")
            .arg(lines.join(QLatin1Char('\n')));
    return QStringLiteral("The stock on hand or the cost has changed since the count was opened:\n%1\n\nStore the "
                          "adjustment with these differences and costs?")
        .arg(lines.join(QLatin1Char('\n')));
}

void CountedStock::showIn(db::Recordset &rows) const
{
    const int onHand = rows.fieldIndex(QStringLiteral("On_Hand"));
    const int cost = rows.fieldIndex(QStringLiteral("YourCost"));
    const int itemCost = rows.fieldIndex(QStringLiteral("ItemCost"));
    for (const Moved &item : m_moved) {
        // On_Hand is rewritten for every moved item. YourCost and ItemCost are rewritten only
        // where the cost moved, so on the next read the two columns still agree and the cost stays
        // marked as not typed.
        rows.setValueAt(item.row, onHand, tiz::Value(item.now));
        if (item.costMoved()) {
            rows.setValueAt(item.row, cost, tiz::Value(item.costNow));
            rows.setValueAt(item.row, itemCost, tiz::Value(item.costNow));
        }
    }
}

}  // namespace tiz::documents
