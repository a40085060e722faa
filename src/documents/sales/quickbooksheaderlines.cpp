#include "documents/sales/quickbooksheaderlines.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "core/values/money.h"
#include "core/windows/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/totals/salestotals.h"
#include "documents/sales/quickbooksheadermoney.h"
#include "documents/sales/quickbooksitemchoice.h"
#include "documents/sales/quickbooksitems.h"
#include "documents/totals/discountshares.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <optional>

namespace tiz::documents {

namespace {

    constexpr int kOtherChargeKind = 5;
    constexpr int kDiscountPercentBox = 11;
    constexpr int kDiscountBox = 12;
    constexpr int kShippingBox = 14;
    constexpr int kTaxShippingCheck = 1;

    // The item of that kind QuickBooks holds that the invoice takes for
    // `purpose`; nullopt when none is taken (the reason shown).
    std::optional<QuickBooksItem> heldItemOfKind(DocumentEditor &editor, int kind, const QString &held,
                                                 const QString &purpose)
    {
        const std::optional<QList<QuickBooksItem>> items = quickBooksItemsOfKind(editor.connection(), kind);
        if (!items) {
            Module1::ShowErrorList(editor.connection().errors());
            return std::nullopt;
        }
        if (items->isEmpty()) {
            ui::msgBox(QStringLiteral("This invoice is exchanged with QuickBooks, which bills %1 as a line of one of "
                                      "its %2, and QuickBooks holds none. Add one in QuickBooks and import the items, "
                                      "or clear %1.")
                           .arg(purpose, held),
                ui::vbOKOnly | ui::vbExclamation);
            return std::nullopt;
        }
        QStringList names;
        for (const QuickBooksItem &item : *items)
            names << item.fullName;
        const std::optional<int> chosen = chooseQuickBooksItem(names, held, QStringLiteral("QuickBooks item"));
        if (!chosen)
            return std::nullopt;
        return (*items)[*chosen];
    }

    // A cell typed as the user types it, so that the line takes the item
    // and its totals as any line typed does.
    void typeHeaderLineCell(DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
        const int column = editor.rsD.fieldIndex(QLatin1String(field));
        editor.lines()->editStarted(row, column);
        model.setData(model.index(row, column), text);
    }

    // A new last line of the item for that amount, taxed or not; a
    // discount item's line takes the amount off as a fixed amount.
    void addHeaderMoneyLine(DocumentEditor &editor, const QuickBooksItem &item, core::Money amount, bool taxable, bool fixedDiscount)
    {
        editor.lines()->cmdAdd_Click();
        const int row = editor.rsD.currentRow();
        typeHeaderLineCell(editor, row, "ProductCode", item.code);
        if (fixedDiscount)
            editor.rsD.setValueAt(row, editor.rsD.fieldIndex(QStringLiteral("ItemType")),
                tiz::Value(DiscountItem::kFixedLineKind));
        typeHeaderLineCell(editor, row, "Quantity", QStringLiteral("1"));
        typeHeaderLineCell(editor, row, editor.chkCalcPrice->isChecked() ? "Extention" : "UnitPrice",
            amount.toText(core::Money::kDecimals));
        typeHeaderLineCell(editor, row, "Taxable", taxable ? QStringLiteral("Y") : QStringLiteral("N"));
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
    // Both items are chosen before any line is added: a choice cancelled leaves the invoice as it was.
    std::optional<QuickBooksItem> discountItem, shippingItem;
    if (discount != core::Money()) {
        discountItem = heldItemOfKind(editor, DiscountItem::kItemKind, QStringLiteral("discount items"),
            QStringLiteral("the discount"));
        if (!discountItem)
            return false;
    }
    if (shipping != core::Money()) {
        shippingItem = heldItemOfKind(editor, kOtherChargeKind, QStringLiteral("other charge items"),
            QStringLiteral("the shipping"));
        if (!shippingItem)
            return false;
    }
    if (discountItem) {
        const totals::DiscountShares shares = totals::DiscountShares::of(figures);
        if (shares.taxed != core::Money())
            addHeaderMoneyLine(editor, *discountItem, shares.taxed, true, true);
        if (shares.untaxed != core::Money())
            addHeaderMoneyLine(editor, *discountItem, shares.untaxed, false, true);
        clearHeaderBox(editor, kDiscountPercentBox);
        clearHeaderBox(editor, kDiscountBox);
    }
    if (shippingItem) {
        const QCheckBox *taxShipping = editor.chkFields.value(kTaxShippingCheck);
        addHeaderMoneyLine(editor, *shippingItem, shipping, taxShipping && taxShipping->isChecked(), false);
        clearHeaderBox(editor, kShippingBox);
    }
    editor.RecalcTotals();
    return true;
}

}  // namespace tiz::documents
