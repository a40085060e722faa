/*
 * Edits group blocks in a document's line rowset. expand() writes a group line, inserts its
 * component lines and a closing line, and fills them from the catalogue items. rescale(),
 * removeFollowing() and removePreceding() locate a block's members through closingLineOf() or by
 * walking up to the group line. Every read goes through number(), with Null as 0, and every write
 * through set() by column name. Amounts are Money products rounded to gAmountDecimals, so a
 * closing line's sum equals its component amounts added together. Most edits leave the rowset's
 * current row on a fixed line for the caller.
 */
#include "documents/frame/lines/linegroups.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "core/windows/detaillines.h"
#include "platform/db/recordset.h"

namespace {

    // A component's amount by the rule of every document's lines.
    tiz::core::Money lineAmount(double quantity, double price)
    {
        // Quantity and price become decimals before the product, and the result is held to the
        // amount decimals, not a raw double product.
        return tiz::core::Money::product(tiz::core::DecimalNumber::fromDouble(quantity),
                                         tiz::core::DecimalNumber::fromDouble(price), Module1::gAmountDecimals);
    }

}  // namespace

namespace tiz::documents {

double LineGroups::number(int row, const char *column) const
{
    return Module1::NumOrZero(
        Module1::FieldNum(m_lines.valueAt(row, m_lines.fieldIndex(QLatin1String(column)))));
}

void LineGroups::set(int row, const char *column, const tiz::Value &value)
{
    m_lines.setValueAt(row, m_lines.fieldIndex(QLatin1String(column)), value);
}

std::int64_t LineGroups::productKey(int row) const
{
    return std::int64_t(number(row, "ProductKey"));
}

int LineGroups::itemType(int row) const
{
    return int(number(row, "ItemType"));
}

void LineGroups::describe(int row, const LineItem &item)
{
    set(row, "ProductKey", item.key);
    set(row, "ProductCode", item.fullName);
    set(row, "Description", item.description);
    set(row, "ItemType", item.lineType);
    set(row, "Taxable", item.taxFlag());
    set(row, "UnitPrice", item.price);
}

// With quantity 1, the amount equals the price: a price of 4.20 gives an Extention of 4.20.
void LineGroups::fill(int row, const LineItem &item)
{
    describe(row, item);
    set(row, "Quantity", 1);
    set(row, "Extention", item.price);
}

// ProductKey -1 marks a line that carries no item.
void LineGroups::clear(int row, const QString &taxable, bool keepType, bool clearDescription)
{
    if (clearDescription)
        set(row, "Description", QString());
    set(row, "ProductKey", -1);
    set(row, "Taxable", taxable);
    set(row, "UnitPrice", 0);
    set(row, "Quantity", 0);
    set(row, "Extention", 0);
    if (!keepType)
        set(row, "ItemType", 0);
}

int LineGroups::expand(
    int row, const LineItem &group, const QList<LineItem> &components, const tiz::Value &invNomer)
{
    set(row, "PrintItemsGroup",
        group.printItemsGroup.isEmptyOrNull() ? tiz::Value(0) : group.printItemsGroup);
    set(row, "Description", kGroupDescription);
    set(row, "UnitPrice", 0);
    set(row, "Quantity", 1);
    set(row, "Extention", 0);
    m_lines.setCurrentRow(row);
    // The loop below writes to the rows after `row`, so the components.size() + 1 inserted rows
    // must land there.
    Module1::InsertDetailLines(m_lines, int(components.size()) + 1, true);
    core::Money sum;
    int at = row;
    for (const LineItem &component : components) {
        ++at;
        set(at, m_numberColumn, invNomer);
        describe(at, component);
        set(at, "Quantity", component.setQuantity);
        const core::Money amount = lineAmount(component.setQuantity, component.price);
        set(at, "Extention", amount.toDouble());
        // The sum adds the Money amounts: components 2 × 1.50 and 1 × 3.00 give 3.00 + 3.00, so
        // the closing line has quantity 1, price 6.00 and amount 6.00.
        sum += amount;
    }
    ++at;
    set(at, m_numberColumn, invNomer);
    set(at, "ProductKey", group.key);
    set(at, "Description", group.description);
    set(at, "ProductCode", kClosingCode);
    set(at, "ItemType", ClosingType);
    set(at, "Taxable", group.taxFlag());
    set(at, "UnitPrice", sum.toDouble());
    set(at, "Quantity", 1);
    set(at, "Extention", sum.toDouble());
    // The closing line is both the returned row and the current row.
    m_lines.setCurrentRow(at);
    return at;
}

std::optional<int> LineGroups::closingLineOf(int row) const
{
    // With group key 5: a closing line keyed 5, or keyed 0, ends the block; one keyed 9 means the
    // group owns nothing.
    const std::int64_t group = productKey(row);
    for (int at = row + 1; at < m_lines.recordCount(); ++at) {
        // The same group entered again: this one lost its closing line.
        if (isGroupLine(at) && group > 0 && productKey(at) == group)
            return std::nullopt;
        if (!isClosingLine(at))
            continue;
        // A closing line without a key (an imported group) closes any group.
        const std::int64_t closes = productKey(at);
        if (closes > 0 && group > 0 && closes != group)
            return std::nullopt;
        return at;
    }
    return std::nullopt;
}

void LineGroups::removeFollowing(int row)
{
    const std::optional<int> closing = closingLineOf(row);
    // Every deletion takes the row just below `row`: a group at row 2 closed at row 6 deletes four
    // times, removing rows 3 to 6.
    if (closing)
        for (int left = *closing - row; left > 0; --left) {
            m_lines.setCurrentRow(row + 1);
            m_lines.deleteCurrent();
        }
    m_lines.setCurrentRow(row);
}

int LineGroups::removePreceding(int row)
{
    // Deletes upward from `row` and stops once a group line is deleted. With a group at row 3, a
    // call at row 5 deletes rows 5, 4 and 3 and returns 3; with no group line, it deletes down to
    // row 0 and returns 0.
    while (row >= 0) {
        const bool group = isGroupLine(row);
        m_lines.setCurrentRow(row);
        m_lines.deleteCurrent();
        --row;
        if (group)
            break;
    }
    return row + 1;
}

void LineGroups::rescale(int row, double oldQuantity)
{
    double quantity = number(row, "Quantity");
    if (quantity == 0) {
        quantity = 1;
        set(row, "Quantity", 1);
    }
    // An old quantity of 2 and a new one of 3 give a ratio of 1.5, so a component with quantity 4
    // becomes 6; an old quantity of 0 makes the ratio the new quantity.
    const double ratio = quantity / (oldQuantity == 0 ? 1 : oldQuantity);
    const std::optional<int> closing = closingLineOf(row);
    if (closing) {
        core::Money sum;
        // Only the rows strictly between the group line and its closing line scale, and each
        // amount is recomputed from the scaled quantity.
        for (int at = row + 1; at < *closing; ++at) {
            const double scaled = number(at, "Quantity") * ratio;
            const core::Money amount = lineAmount(scaled, number(at, "UnitPrice"));
            set(at, "Quantity", scaled);
            set(at, "Extention", amount.toDouble());
            sum += amount;
        }
        set(*closing, "Quantity", 1);
        set(*closing, "UnitPrice", sum.toDouble());
        set(*closing, "Extention", sum.toDouble());
    }
    // The group line is left as the current row, whether or not the group owned any lines.
    m_lines.setCurrentRow(row);
}

QString groupDeleteQuestion()
{
    return QStringLiteral("Delete this group and all of its member items from the transaction?");
}

} // namespace tiz::documents
