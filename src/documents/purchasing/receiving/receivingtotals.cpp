/*
 * Recalculates a receipt from its editor, reading the grid's line recordset and the header boxes
 * into core::RecalcReceipt. The computed line costs and amounts, and the header totals, are
 * written back only where they differ. ReceivingTotals::recalc guards against reentry with
 * mbCalcAllowed and freezes grid repaints while it works. connectBoxes makes boxes 13, 17, 18 and
 * 19 trigger the frame's recalculation.
 */
#include "documents/purchasing/receiving/receivingtotals.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/stock/receiptrecalc.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/providererror.h"
#include "platform/grid/gridview.h"
#include "platform/text/decimalrounding.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

using core::ReceiptHeaderInput;
using core::ReceiptLine;
using core::ReceiptTotals;
using core::RecalcReceipt;

namespace receivingtotals_detail {

    // Column indexes in the line recordset; -1 until columnsOf finds them.
    struct Columns
    {
        int received = -1, price = -1, itemType = -1, taxable = -1, costs = -1, amount = -1, ordered = -1,
            orderPrice = -1;
    };

    // Throws if any one of the eight columns is missing, so later reads never use -1.
    Columns columnsOf(const db::Recordset &lines)
    {
        Columns c;
        const std::pair<int *, const char *> named[] = {
            { &c.received, "ToDayReceiv" }, { &c.price, "ReceivPrice" }, { &c.itemType, "ItemType" },
            { &c.taxable, "Taxable" },      { &c.costs, "Costs" },       { &c.amount, "Extention" },
            { &c.ordered, "Quantity" },     { &c.orderPrice, "UnitPrice" },
        };
        for (auto [index, name] : named) {
            *index = lines.fieldIndex(QLatin1String(name));
            if (*index < 0)
                throw std::runtime_error("The receipt lines lack a column the recalculation needs.");
        }
        return c;
    }

    // Numbers pass unchanged; anything else goes through FieldNum and counts 0 when not numeric.
    double numberOf(const tiz::Value &value)
    {
        if (value.isNumber())
            return value.toDouble();
        return Module1::NumOrZero(Module1::FieldNum(value));
    }

    // Empty, null or blank text gives no value, which keeps a blank cost apart from a cost of 0.
    std::optional<double> optionalNumber(const tiz::Value &value)
    {
        if (value.isEmptyOrNull() || value.toText().trimmed().isEmpty())
            return std::nullopt;
        return numberOf(value);
    }

    // Only "Y" counts as taxable; any other text, blank included, is not.
    ReceiptLine readLine(const db::Recordset &lines, const Columns &c, int row)
    {
        ReceiptLine line;
        line.received = numberOf(lines.valueRefAt(row, c.received));
        line.price = optionalNumber(lines.valueRefAt(row, c.price));
        line.itemType = int(numberOf(lines.valueRefAt(row, c.itemType)));
        line.taxable = lines.valueRefAt(row, c.taxable).toText() == QLatin1String("Y");
        line.costs = optionalNumber(lines.valueRefAt(row, c.costs));
        line.amount = optionalNumber(lines.valueRefAt(row, c.amount));
        return line;
    }

    // A missing value matches only an empty or null cell, and a number matches only an exact
    // equal.
    bool sameValue(const tiz::Value &now, const std::optional<double> &wanted)
    {
        if (!wanted)
            return now.isEmptyOrNull();
        return now.isNumber() && now.toDouble() == *wanted;
    }

    // The error carries the recordset's provider errors, or a fixed text when there are none.
    void put(db::Recordset &lines, int row, int column, const tiz::Value &value)
    {
        if (!lines.setValueAt(row, column, value)) {
            const QString reason = errorDescriptions(lines.errors());
            throw std::runtime_error(reason.isEmpty() ? std::string("The receipt lines could not take their costs.")
                                                      : reason.toStdString());
        }
    }

    // Only a cell whose value differs is written.
    void putNumber(db::Recordset &lines, int row, int column, const std::optional<double> &value)
    {
        if (!sameValue(lines.valueRefAt(row, column), value))
            put(lines, row, column, value ? tiz::Value(*value) : tiz::Value::null());
    }

    // Costs and amount are always brought in line. Computed lines also lose their order figures
    // and are forced to not taxable, and a closing-type line also has its received quantity and
    // price zeroed.
    void writeLine(db::Recordset &lines, const Columns &c, int row, const ReceiptLine &line)
    {
        putNumber(lines, row, c.costs, line.costs);
        putNumber(lines, row, c.amount, line.amount);
        if (!line.isComputed())
            return;
        putNumber(lines, row, c.ordered, 0.0);
        putNumber(lines, row, c.orderPrice, 0.0);
        if (lines.valueRefAt(row, c.taxable).toText() != QLatin1String("N"))
            put(lines, row, c.taxable, QStringLiteral("N"));
        if (line.itemType == ReceiptLine::ClosingType) {
            putNumber(lines, row, c.received, 0.0);
            putNumber(lines, row, c.price, 0.0);
        }
    }

    // txtFields.value returns null for a missing index, so the box must exist.
    double box(const DocumentEditor &editor, int index)
    {
        // As the box shows it; a text that is no number counts 0.
        return Module1::NumOrZero(tiz::Value(editor.txtFields.value(index)->text()));
    }

    // An amount box as it will hold its number: at the amount decimals.
    double amountBox(const DocumentEditor &editor, int index)
    {
        // Amounts are rounded to gAmountDecimals, while percentages and rates read through box()
        // stay unrounded.
        return tiz::text::roundedOnDecimalValue(box(editor, index), Module1::gAmountDecimals);
    }

    // Boxes 11 and 15 are the discount percent and tax rate; 12, 14 and 16 are amounts typed by
    // the user.
    ReceiptHeaderInput readHeader(const DocumentEditor &editor)
    {
        ReceiptHeaderInput in;
        in.discountPercent = box(editor, 11);
        in.typedDiscount = amountBox(editor, 12);
        in.shipping = amountBox(editor, 14);
        in.taxRate = box(editor, 15);
        in.typedTax = amountBox(editor, 16);
        in.calcTax = editor.chkFields.value(0)->isChecked();
        in.taxShipping = editor.chkFields.value(1)->isChecked();
        in.paid = Module1::NumOrZero(tiz::Value(editor.txtPaid->text()));
        in.amountDecimals = Module1::gAmountDecimals;
        return in;
    }

    // A total the recalculation left empty, or one the header already holds, is not written.
    void writeHeader(DocumentEditor &editor, const ReceiptTotals &totals)
    {
        const std::pair<const char *, std::optional<double>> computed[] = {
            { "Discount", totals.discount }, { "SubTotal", totals.subTotal }, { "Tax", totals.tax },
            { "Total", totals.total },       { "BalanceDue", totals.balanceDue },
        };
        for (auto [column, value] : computed) {
            const QString name = QString::fromLatin1(column);
            if (!value || sameValue(editor.header(name), value))
                continue;
            if (!editor.setHeader(name, tiz::Value(*value)))
                throw std::runtime_error("The receipt could not take its new totals.");
        }
    }

}  // namespace receivingtotals_detail

// Lines are read in full before RecalcReceipt runs, then written back row by row.
void ReceivingTotals::recalc(DocumentEditor &editor)
{
    using namespace receivingtotals_detail;
    // A recalculation started by its own writes returns here.
    if (!editor.mbCalcAllowed)
        return;
    editor.mbCalcAllowed = false;
    QWidget *grid = editor.grdDataGrid;
    const bool repaints = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    try {
        db::Recordset &lines = editor.rsD;
        // A closed recordset counts as no lines, so the header totals are still computed from an
        // empty list.
        const int count = lines.isOpen() ? lines.recordCount() : 0;
        std::vector<ReceiptLine> read;
        Columns columns;
        // The row the user was on is restored after the writes, in case they moved it.
        int current = -1;
        if (count > 0) {
            // Columns are looked up only when there are rows, so a receipt without lines never
            // fails on a missing column.
            columns = columnsOf(lines);
            current = lines.currentRow();
            read.reserve(size_t(count));
            for (int row = 0; row < count; ++row)
                read.push_back(readLine(lines, columns, row));
        }
        const ReceiptTotals totals = RecalcReceipt::run(read, readHeader(editor));
        for (int row = 0; row < count; ++row)
            writeLine(lines, columns, row, read[size_t(row)]);
        if (current >= 0 && lines.currentRow() != current)
            lines.setCurrentRow(current);
        writeHeader(editor, totals);
    } catch (const std::exception &error) {
        // What was computed so far stays.
        QApplication::restoreOverrideCursor();
        ui::msgBox(QString::fromUtf8(error.what()));
    }
    grid->setUpdatesEnabled(repaints);
    editor.mbCalcAllowed = true;
    // The receipt is marked changed even when nothing differed or an error occurred.
    editor.SetChanged(true);
}

// The editor is the connection's context, so the connections end when it is destroyed.
void ReceivingTotals::connectBoxes(DocumentEditor &editor)
{
    // Boxes 11, 12, 14, 15 and 16 and the tax switches already recalculate
    // through the frame; the receipt's other boxes of 13 to 19 do as well.
    for (int index : { 13, 17, 18, 19 })
        QObject::connect(editor.txtFields.value(index), &QLineEdit::textChanged, &editor, [&editor] {
            // Typing recalculates only while the editor tracks changes, not while it loads values
            // into the boxes.
            if (editor.mbTrackChanges)
                editor.RecalcTotals();
        });
}

}  // namespace tiz::documents
