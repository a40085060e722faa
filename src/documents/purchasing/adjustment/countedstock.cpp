#include "documents/purchasing/adjustment/countedstock.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/values/fieldvalues.h"
#include "core/values/numericconversion.h"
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
        return text::roundedOnDecimalValue(value, schema::StoredNumber::kRatePlaces);
    }

    QString quantityText(double value)
    {
        return tiz::Value(quantity(value)).toText();
    }

    // The items the question lists by name; the rest are counted.
    constexpr std::size_t kItemsNamed = 20;

}  // namespace countedstock_detail

CountedStock::CountedStock(const db::Recordset &rows, std::int32_t location) : m_location(location)
{
    using countedstock_detail::quantity;
    const int key = rows.fieldIndex(QStringLiteral("ProductKey"));
    const int name = rows.fieldIndex(QStringLiteral("FullName"));
    const int onHand = rows.fieldIndex(QStringLiteral("On_Hand"));
    const int typed = rows.fieldIndex(QStringLiteral("NewQuantity"));
    if (key < 0 || onHand < 0 || typed < 0)
        return;
    for (int row = 0; row < rows.rowsRead(); ++row) {
        const tiz::Value &count = rows.valueRefAt(row, typed);
        if (count.isEmptyOrNull() || !Module1::IsNumeric(count))
            continue;
        m_counted.push_back({ row, static_cast<std::int64_t>(Module1::NumOrZero(rows.valueRefAt(row, key))),
                              Module1::FieldText(rows.valueRefAt(row, name)).toText(),
                              quantity(Module1::NumOrZero(rows.valueRefAt(row, onHand))),
                              modFunctions::ToDouble(count) });
    }
}

bool CountedStock::readUnderLock(db::Connection &connection)
{
    using countedstock_detail::quantity;
    m_moved.clear();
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
    if (!steps.empty()) {
        steps.push_back({ query.sql, query.values });
        if (!connection.executeBatch(steps))
            return false;
    }
    db::Statement read = connection.prepare(query.sql, db::Connection::StatementUse::Once);
    if (!read.isValid() || !read.exec(query.values))
        return false;
    QHash<std::int64_t, double> now;
    while (read.next())
        now.insert(read.value(QStringLiteral("ProductKey")).toInteger(),
                   quantity(Module1::NumOrZero(read.value(QStringLiteral("On_Hand")))));
    if (read.failed())
        return false;
    for (const Counted &item : m_counted) {
        // An item deleted meanwhile has nothing on hand.
        const double stock = now.value(item.key, 0.0);
        if (stock != item.read)
            m_moved.push_back({ item.row, item.item, item.read, stock, item.counted });
    }
    return true;
}

QString CountedStock::question() const
{
    using countedstock_detail::quantityText;
    QStringList lines;
    for (std::size_t i = 0; i < m_moved.size() && i < countedstock_detail::kItemsNamed; ++i) {
        const Moved &item = m_moved[i];
        lines << QStringLiteral("%1: %2 on hand now (%3 when the count was opened); the count of %4 makes a "
                                "difference of %5.")
                     .arg(item.item, quantityText(item.now), quantityText(item.read), quantityText(item.counted),
                          quantityText(item.counted - item.now));
    }
    if (m_moved.size() > countedstock_detail::kItemsNamed)
        lines << QStringLiteral("… and %1 more items.").arg(m_moved.size() - countedstock_detail::kItemsNamed);
    return QStringLiteral("The stock on hand has changed since the count was opened:\n%1\n\nStore the adjustment "
                          "with these differences?")
        .arg(lines.join(QLatin1Char('\n')));
}

void CountedStock::showIn(db::Recordset &rows) const
{
    const int onHand = rows.fieldIndex(QStringLiteral("On_Hand"));
    for (const Moved &item : m_moved)
        rows.setValueAt(item.row, onHand, tiz::Value(item.now));
}

}  // namespace tiz::documents
