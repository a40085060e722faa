// The line grid's columns of work orders and transfers.
#include "documents/stockmove/stockmovekind.h"

#include "core/connection/companysettings.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/recordsetmodel.h"

namespace tiz::documents {

namespace stockmovecolumns_detail {

    // Shared by the three numeric columns so quantity, price and amount line up on the right.
    constexpr auto kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

    struct ShownColumn
    {
        const char *field;
        int twips;
        bool button;  // the picker (code, description) or the location list
    };
    // Widths are given in twips per field. The button flag decides which cells offer a button:
    // code and description open the item picker, location opens the list.
    const ShownColumn kShownColumns[] = {
        { "ProductCode", 1640, true }, { "Description", 2800, true }, { "Taxable", 400, false },
        { "Quantity", 1000, false },   { "UnitPrice", 1200, false },  { "Extention", 1200, false },
        { "Serial", 1200, false },     { "Location", 1200, true },    { "Vendor", 1200, false },
        { "Warranty", 1000, false },
    };
    // Keys, the number and the line's kind: never shown.
    const char *const kKeyColumns[] = { "InvKey",  "InvDetKey", "ProductKey", "InvNomer",       "OrdDetKey",
                                        "Warehouse", "VendorK", "ItemType",   "PrintItemsGroup" };

    // Finds the column by field name and skips silently when the line model lacks it, so one table
    // serves line recordsets without some of these fields. The whole settings record is read,
    // changed by the callback, and written back, so other settings survive.
    template <typename Change> void editStockMoveColumn(DocumentEditor &editor, const char *field, Change change)
    {
        grid::RecordsetModel *model = editor.lineModel();
        const int column = model->columnOf(QLatin1String(field));
        if (column < 0)
            return;
        grid::GridColumn settings = model->columnSettings(column);
        change(settings);
        model->setColumnSettings(column, settings);
    }

    // Widths, buttons, alignment and formats; the locks stay as the
    // template's records left them.
    void fixedSettings(DocumentEditor &editor)
    {
        // Key columns are hidden first. Widths, buttons, alignment and the price and amount
        // formats follow. Every step only sets fields, so running this twice gives the same
        // result.
        for (const char *field : kKeyColumns)
            editStockMoveColumn(editor, field, [](grid::GridColumn &s) { s.hidden = true; });
        for (const ShownColumn &shown : kShownColumns)
            editStockMoveColumn(editor, shown.field, [&shown](grid::GridColumn &s) {
                s.widthTwips = shown.twips;
                s.button = shown.button;
            });
        for (const char *field : { "Quantity", "UnitPrice", "Extention" })
            editStockMoveColumn(editor, field, [](grid::GridColumn &s) { s.alignment = kRightAligned; });
        editStockMoveColumn(editor, "UnitPrice",
                            [](grid::GridColumn &s) { s.numberFormat = Module1::gPriceFormat; });
        // Extention uses the company's amount format and typed decimals. These are the same
        // gAmountDecimals the composition load rounds line amounts to.
        editStockMoveColumn(editor, "Extention",
                            [](grid::GridColumn &s) {
                                s.numberFormat = Module1::gAmountFormat;
                                s.typedDecimals = Module1::gAmountDecimals;
                            });
    }

    // At load: the sales headings; the serial, location, vendor and
    // warranty columns wait for the template.
    void atLoad(DocumentEditor &editor)
    {
        // The fixed settings come first, so the captions below land on already-sized columns. The
        // four extra columns are hidden last; "Serial" gets its caption but is hidden too, until a
        // template shows it.
        fixedSettings(editor);
        const std::pair<const char *, const char *> headings[] = {
            { "ProductCode", "Item" }, { "Description", "Description" }, { "Taxable", "Tax" },
            { "Quantity", "Quantity" }, { "UnitPrice", "Price" },      { "Extention", "Amount" },
            { "Serial", "Serial" },
        };
        for (auto [field, heading] : headings)
            editStockMoveColumn(editor, field, [heading](grid::GridColumn &s) { s.caption = QLatin1String(heading); });
        for (const char *field : { "Serial", "Location", "Vendor", "Warranty" })
            editStockMoveColumn(editor, field, [](grid::GridColumn &s) { s.hidden = true; });
    }

    // Stands in the third slot of the setups, where work orders and transfers have nothing to do.
    void noSetup(DocumentEditor &) {}

}  // namespace stockmovecolumns_detail

const ColumnSetups &stockMoveColumnSetups()
{
    using namespace stockmovecolumns_detail;
    // Built on first call and shared by every editor of these kinds. The three steps are given in
    // the order atLoad, fixedSettings, noSetup.
    static const ColumnSetups setups { &atLoad, &fixedSettings, &noSetup };
    return setups;
}

}  // namespace tiz::documents
