/*
 * Turns a sale's stored till rounding and total into at most one detail row for a receipt, keyed
 * by the column names templates use. No row is made when the rounding is zero or the header cannot
 * supply it. The row's text names the rounding and the amount the prices made, computed as total
 * minus rounding: a rounding of 0.02 with a total of 10.00 reads as 0.02 with prices of 9.98.
 */
#include "preview/loading/tillroundingrow.h"

#include "core/connection/companysettings.h"
#include "core/values/decimals/money.h"
#include "platform/db/recordset.h"
#include "platform/grid/numberpattern.h"

namespace tiz::preview {

QList<QHash<QString, Value>> TillRoundingRow::of(const Value &rounding, const Value &total)
{
    // Comparing in Money rather than in double means a rounding that converts to zero gives no row
    // at all.
    const core::Money under = core::Money::fromDouble(rounding.toDouble());
    if (under == core::Money())
        return {};
    const core::Money prices = core::Money::fromDouble(total.toDouble()) - under;
    const grid::NumberPattern amount(Module1::gAmountFormat);
    return { QHash<QString, Value> {
        { QStringLiteral("ProductCode"), Value(QStringLiteral("Rounding")) },
        { QStringLiteral("Description"),
            Value(QStringLiteral("%1 (the prices make %2)")
                      .arg(amount.format(under.toDouble()), amount.format(prices.toDouble()))) },
    } };
}

QList<QHash<QString, Value>> TillRoundingRow::of(const db::Recordset &header)
{
    // A closed or empty recordset, or one without the TillRounding column, yields no row;
    // otherwise the current row's values are read.
    if (!header.isOpen() || header.recordCount() == 0 || header.fieldIndex(kColumn) < 0)
        return {};
    return of(header.value(kColumn), header.value(QStringLiteral("Total")));
}

} // namespace tiz::preview
