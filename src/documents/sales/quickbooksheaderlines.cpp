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
#include "platform/db/connection.h"
#include "platform/db/statement.h"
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

    // An item QuickBooks holds, as a line's code cell takes it.
    struct HeldItem
    {
        QString code;
        QString name;
    };

    // The item of that kind QuickBooks holds that the invoice takes for
    // `purpose`; nullopt when none is taken (the reason shown).
    std::optional<HeldItem> heldItemOfKind(DocumentEditor &editor, int kind, const QString &held, const QString &purpose)
    {
        db::Statement rows = editor.connection().prepare(QStringLiteral(
            "SELECT ProductCode, ProductName, FullName FROM Product WHERE ProdType = ? AND ListID <> ''"
            " ORDER BY ProductKey"));
        if (!rows.isValid() || !rows.exec({ tiz::Value(kind) })) {
            Module1::ShowErrorList(editor.connection().errors());
            return std::nullopt;
        }
        QList<HeldItem> items;
        QStringList names;
        while (rows.next()) {
            // The code cell finds an item by its code, else by its name.
            QString code = Module1::FieldText(rows.value(0)).toText().trimmed();
            if (code.isEmpty())
                code = Module1::FieldText(rows.value(1)).toText();
            items.append({ code, Module1::FieldText(rows.value(2)).toText() });
            names << items.back().name;
        }
        if (rows.failed()) {
            Module1::ShowErrorList(editor.connection().errors());
            return std::nullopt;
        }
        if (items.isEmpty()) {
            ui::msgBox(QStringLiteral("This invoice is exchanged with QuickBooks, which bills %1 as a line of one of "
                                      "its %2, and QuickBooks holds none. Add one in QuickBooks and import the items, "
                                      "or clear the %1.")
                           .arg(purpose, held),
                ui::vbOKOnly | ui::vbExclamation);
            return std::nullopt;
        }
        const std::optional<int> chosen = chooseQuickBooksItem(names, held, QStringLiteral("QuickBooks item"));
        if (!chosen)
            return std::nullopt;
        return items[*chosen];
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
    void addHeaderMoneyLine(DocumentEditor &editor, const HeldItem &item, core::Money amount, bool taxable, bool fixedDiscount)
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
    std::optional<HeldItem> discountItem, shippingItem;
    if (discount != core::Money()) {
        discountItem = heldItemOfKind(editor, DiscountItem::kItemKind, QStringLiteral("discount items"),
            QStringLiteral("a discount"));
        if (!discountItem)
            return false;
    }
    if (shipping != core::Money()) {
        shippingItem = heldItemOfKind(editor, kOtherChargeKind, QStringLiteral("other charge items"),
            QStringLiteral("shipping"));
        if (!shippingItem)
            return false;
    }
    if (discountItem) {
        // The share the header's discount took off the taxed lines, as the totals rounded it.
        const core::Money taxedShare
            = core::Money::fromDouble(figures.taxBase) - core::Money::fromDouble(figures.taxableSum);
        const core::Money untaxedShare = discount - taxedShare;
        if (taxedShare != core::Money())
            addHeaderMoneyLine(editor, *discountItem, taxedShare, true, true);
        if (untaxedShare != core::Money())
            addHeaderMoneyLine(editor, *discountItem, untaxedShare, false, true);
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
