#include "documents/sales/quickbooksheaderlines.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "db/linerole.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/totals/salestotals.h"
#include "documents/sales/quickbooksheadermoney.h"
#include "documents/sales/quickbooksheaderitems.h"
#include "documents/sales/shippinglinebox.h"
#include "documents/totals/discountshares.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <optional>

namespace tiz::documents {

namespace {

    constexpr int kDiscountPercentBox = 11;
    constexpr int kDiscountBox = 12;
    constexpr int kShippingBox = 14;
    constexpr int kTaxShippingCheck = 1;

    // A cell typed as the user types it, so that the line takes the item
    // and its totals as any line typed does.
    void typeHeaderLineCell(DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
        const int column = editor.rsD.fieldIndex(QLatin1String(field));
        editor.lines()->editStarted(row, column);
        model.setData(model.index(row, column), text);
    }

    // A new last line of the item for that amount, taxed or not, printed
    // with the description the user knows it by; a discount item's line
    // takes the amount off as a fixed amount.
    void addHeaderMoneyLine(DocumentEditor &editor, const core::QuickBooksItem &item, core::Money amount, bool taxable,
                            bool fixedDiscount, const QString &description, int role)
    {
        editor.lines()->cmdAdd_Click();
        const int row = editor.rsD.currentRow();
        // Marked first: the line is the box's from its first cell on.
        editor.rsD.setValueAt(row, editor.rsD.fieldIndex(QLatin1String(schema::LineRole::kColumn)), tiz::Value(role));
        typeHeaderLineCell(editor, row, "ProductCode", item.code);
        if (fixedDiscount)
            editor.rsD.setValueAt(row, editor.rsD.fieldIndex(QStringLiteral("ItemType")),
                tiz::Value(DiscountItem::kFixedLineKind));
        typeHeaderLineCell(editor, row, "Description", description);
        typeHeaderMoneyAmount(editor, row, amount, taxable);
    }

    // A header box cleared as the user clears it: a box keeps what the user
    // typed over what code writes into its column, until the save commits it.
    void clearHeaderBox(DocumentEditor &editor, int box)
    {
        editor.setHeader(editor.headerColumnOfBox(box), 0);
        if (QLineEdit *field = editor.txtFields.value(box))
            field->setText(QStringLiteral("0"));
    }

}  // namespace

QString headerDiscountDescription(double percent, const QString &part)
{
    QString text = QStringLiteral("Discount");
    if (percent != 0)
        text += u' ' + QString::number(percent, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")))
            + QStringLiteral(" %");
    return part.isEmpty() ? text : text + u' ' + part;
}

QString headerDiscountPart(bool taxed, bool split)
{
    if (!split)
        return {};
    return taxed ? QStringLiteral("on taxable items") : QStringLiteral("on non-taxable items");
}

void typeHeaderMoneyAmount(DocumentEditor &editor, int row, core::Money amount, bool taxable)
{
    typeHeaderLineCell(editor, row, "Quantity", QStringLiteral("1"));
    typeHeaderLineCell(editor, row, editor.chkCalcPrice->isChecked() ? "Extention" : "UnitPrice",
        amount.toText(core::Money::kDecimals));
    typeHeaderLineCell(editor, row, "Taxable", taxable ? QStringLiteral("Y") : QStringLiteral("N"));
}

bool moveHeaderMoneyToLines(DocumentEditor &editor)
{
    SalesTotals *totals = editor.salesTotals();
    const std::optional<bool> exchanged = exchangedWithQuickBooks(editor);
    if (!exchanged)
        return false;
    if (!totals || !*exchanged)
        return true;
    // An invoice without header money is left as its totals stand: a full
    // pass would tax again an invoice QuickBooks billed and nobody changed.
    if (headerBoxNumber(editor, kDiscountPercentBox) == 0 && headerBoxNumber(editor, kDiscountBox) == 0
        && headerBoxNumber(editor, kShippingBox) == 0)
        return true;
    editor.RecalcTotals();
    const totals::HeaderTotals figures = totals->figures();
    const core::Money discount = core::Money::fromDouble(figures.discount);
    const core::Money shipping = core::Money::fromDouble(headerBoxNumber(editor, kShippingBox));
    if (discount == core::Money() && shipping == core::Money())
        return true;
    // Both items are taken before any line is added: a choice cancelled leaves the invoice as it was.
    using Money = QuickBooksHeaderItems::Money;
    std::optional<core::QuickBooksItem> discountItem, shippingItem;
    if (discount != core::Money()) {
        discountItem = QuickBooksHeaderItems::take(editor.connection(), Money::Discount);
        if (!discountItem)
            return false;
    }
    if (shipping != core::Money()) {
        shippingItem = QuickBooksHeaderItems::take(editor.connection(), Money::Shipping);
        if (!shippingItem)
            return false;
    }
    if (discountItem) {
        const totals::DiscountShares shares = totals::DiscountShares::of(figures);
        const bool split = shares.taxed != core::Money() && shares.untaxed != core::Money();
        const double percent = headerBoxNumber(editor, kDiscountPercentBox);
        if (shares.taxed != core::Money())
            addHeaderMoneyLine(editor, *discountItem, shares.taxed, true, true,
                headerDiscountDescription(percent, headerDiscountPart(true, split)),
                schema::LineRole::kHeaderDiscount);
        if (shares.untaxed != core::Money())
            addHeaderMoneyLine(editor, *discountItem, shares.untaxed, false, true,
                headerDiscountDescription(percent, headerDiscountPart(false, split)),
                schema::LineRole::kHeaderDiscount);
        clearHeaderBox(editor, kDiscountPercentBox);
        clearHeaderBox(editor, kDiscountBox);
    }
    if (shippingItem) {
        // Where the invoice's shipping line carries what the box shows, the
        // box changes that line's amount, and the line stays taxed as it is
        // ("Tax shipping" and its Tax cell change that at once); otherwise
        // the box's shipping is new, taxed as "Tax shipping" says.
        const ShippingLineBox *shippingBox = ShippingLineBox::of(editor);
        const int row = shippingBox ? shippingBox->carryingRow() : -1;
        if (row >= 0) {
            typeHeaderMoneyAmount(editor, row, shipping, shippingBox->lineTaxed(row));
        } else {
            const QCheckBox *taxShipping = editor.chkFields.value(kTaxShippingCheck);
            addHeaderMoneyLine(editor, *shippingItem, shipping, taxShipping && taxShipping->isChecked(), false,
                QStringLiteral("Shipping"), schema::LineRole::kShipping);
        }
        clearHeaderBox(editor, kShippingBox);
    }
    editor.RecalcTotals();
    return true;
}

}  // namespace tiz::documents
