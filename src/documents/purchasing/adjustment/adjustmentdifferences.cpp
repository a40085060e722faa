/*
 * Recomputes a count grid's Difference cells in place and totals their value. recalc walks only
 * the rows already read, rewrites a cell only when its content changes, then adds up each numeric
 * difference times its cost through valueOf. differenceOf, recalc and valueOf all decide which
 * cells count through isCount.
 */
#include "documents/purchasing/adjustment/adjustmentdifferences.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "db/storednumber.h"
#include "platform/text/decimalrounding.h"
#include "platform/db/recordset.h"

namespace tiz::documents {

namespace adjustmentdifferences_detail {

    // A count the user typed: a number, not blank.
    bool isCount(const tiz::Value &typed)
    {
        // Blank or null is ruled out first, so an empty cell is no number before the numeric test
        // runs.
        if (typed.isEmptyOrNull())
            return false;
        return Module1::IsNumeric(typed);
    }

}  // namespace adjustmentdifferences_detail

double AdjustmentDifferences::differenceOf(const tiz::Value &difference)
{
    return adjustmentdifferences_detail::isCount(difference) ? modFunctions::ToDouble(difference) : 0.0;
}

double AdjustmentDifferences::recalc(db::Recordset &rows, bool counting)
{
    using adjustmentdifferences_detail::isCount;
    const int difference = rows.fieldIndex(QStringLiteral("Difference"));
    const int cost = rows.fieldIndex(QStringLiteral("YourCost"));
    // When not counting these indexes stay -1 and are never read, because every use sits inside
    // the counting branch.
    const int counted = counting ? rows.fieldIndex(QStringLiteral("NewQuantity")) : -1;
    const int onHand = counting ? rows.fieldIndex(QStringLiteral("On_Hand")) : -1;
    core::Money total;
    const int count = rows.rowsRead();
    for (int row = 0; row < count; ++row) {
        if (counting) {
            const tiz::Value &typed = rows.valueRefAt(row, counted);
            const tiz::Value &shown = rows.valueRefAt(row, difference);
            // A row that already shows its difference is left as it is.
            if (isCount(typed)) {
                // Both figures keep a quantity's places, so does their
                // difference: 12.1 - 15 is -2.9, not the doubles'
                // -2.9000000000000004.
                const double now = text::roundedOnDecimalValue(
                    modFunctions::ToDouble(typed) - Module1::NumOrZero(rows.valueRefAt(row, onHand)),
                    schema::StoredNumber::kRatePlaces);
                // Writes only when the cell does not already hold the same double, so an unchanged
                // row is left untouched. For example, 12.1 typed with 15 on hand stores -2.9 once,
                // and later passes find it equal.
                if (!(shown.kind() == tiz::Value::Kind::Double && shown.toDouble() == now))
                    rows.setValueAt(row, difference, tiz::Value(now));
            } else if (!shown.isEmptyOrNull() && !(shown.isText() && shown.toText().isEmpty())) {
                // A row with nothing numeric typed loses any old difference. A cell that is
                // already null, empty or the empty text is not written again.
                rows.setValueAt(row, difference, tiz::Value(QString()));
            }
        }
        // Read again after any write above, so the total takes the new difference.
        const tiz::Value &value = rows.valueRefAt(row, difference);
        if (isCount(value))
            total += valueOf(modFunctions::ToDouble(value), Module1::NumOrZero(rows.valueRefAt(row, cost)));
    }
    return total.toDouble();
}

core::Money AdjustmentDifferences::valueOf(double difference, double cost)
{
    // Both doubles go through decimal numbers before multiplying, and each row's product is
    // rounded on its own. The total is therefore the sum of rounded line amounts, not a rounded
    // sum of raw products.
    return core::Money::product(core::DecimalNumber::fromDouble(difference), core::DecimalNumber::fromDouble(cost),
                                Module1::gAmountDecimals);
}

}  // namespace tiz::documents
