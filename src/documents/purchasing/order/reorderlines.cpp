/*
 * Copies rows of a reorder recordset into a purchase order's lines. take() picks its rows from the
 * recordset's current row and writes one line for each into the editor's line recordset. It stamps
 * each line with the order's number and has the editor recompute totals once at the end. The two
 * helpers read one named column of a given row, as text or as a number, through Module1's field
 * conversions.
 */
#include "documents/purchasing/order/reorderlines.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/recordset.h"

namespace tiz::documents {

namespace reorderlines_detail {

    QString textAt(const db::Recordset &rows, int row, const char *column)
    {
        return Module1::FieldText(rows.valueAt(row, rows.fieldIndex(QLatin1String(column)))).toText();
    }

    double numberAt(const db::Recordset &rows, int row, const char *column)
    {
        return Module1::NumOrZero(Module1::FieldNum(rows.valueAt(row, rows.fieldIndex(QLatin1String(column)))));
    }

}  // namespace reorderlines_detail

void ReorderLines::take(DocumentEditor &editor, db::Recordset &reorder)
{
    using namespace reorderlines_detail;
    // A closed list, or one that sits before its first row or past its last, has no current row to
    // read, so no line is added.
    if (!reorder.isOpen() || reorder.isEOF() || reorder.isBOF())
        return;
    const int current = reorder.currentRow();
    const QString vendor = textAt(reorder, current, "PrefVendor");
    QList<int> rows;
    // When the preferred vendor is blank or only spaces, just the current row is copied. Otherwise
    // every row whose vendor matches, ignoring case, is copied in list order, and the current row
    // is among them.
    if (vendor.trimmed().isEmpty()) {
        rows << current;
    } else {
        for (int row = 0; row < reorder.recordCount(); ++row)
            if (textAt(reorder, row, "PrefVendor").compare(vendor, Qt::CaseInsensitive) == 0)
                rows << row;
    }
    db::Recordset &lines = editor.rsD;
    const tiz::Value number = editor.header(editor.numberColumn());
    bool first = true;
    for (int row : rows) {
        // The new order's blank line takes the first item.
        if (!first || lines.recordCount() == 0)
            lines.addNew();
        else
            lines.setCurrentRow(0);
        first = false;
        const double price = numberAt(reorder, row, "ListPrice");
        const double quantity = numberAt(reorder, row, "Reord");
        lines.setValue(QStringLiteral("ProductCode"), textAt(reorder, row, "ItemName"));
        lines.setValue(QStringLiteral("Description"), textAt(reorder, row, "PODescription"));
        lines.setValue(QStringLiteral("UnitPrice"), price);
        lines.setValue(QStringLiteral("Quantity"), quantity);
        // The extension is price times quantity in exact decimals, rounded to the company's amount
        // decimals. For example, 2.5 × 3 at 2 decimals gives 7.50, which is then stored as a
        // double.
        lines.setValue(QStringLiteral("Extention"),
                       core::Money::product(core::DecimalNumber::fromDouble(price),
                                            core::DecimalNumber::fromDouble(quantity), Module1::gAmountDecimals)
                           .toDouble());
        lines.setValue(QStringLiteral("Taxable"), QStringLiteral("Y"));
        lines.setValue(QStringLiteral("ProductKey"), -1);
        // Each line takes the header's number, so it belongs to this order.
        lines.setValue(editor.numberColumn(), number);
    }
    // Totals are recomputed once, after all the lines are written, not once per line.
    editor.RecalcTotals();
}

}  // namespace tiz::documents
