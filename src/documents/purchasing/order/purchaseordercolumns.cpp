/*
 * Applies the purchase order's line-grid column settings at three points: at load, after a screen
 * template, and in the grid set-up. Each change goes through edit, which finds a column by field
 * name in the editor's line model, copies its settings, applies one change and writes them back.
 * Fields the model lacks are skipped. atLoad and afterTemplate hide all eight listed columns,
 * while setup hides only the keys and the number and takes its captions from the editor's labels
 * 30 to 35. purchaseOrderColumnSetups hands the three functions out together.
 */
#include "documents/purchasing/order/purchaseordercolumns.h"

#include "core/connection/companysettings.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"

#include <QLabel>

namespace tiz::documents {

namespace purchaseordercolumns_detail {

    constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;

    // Columns not shown: the keys, the number, the item type and the
    // location's and customer's keys.
    const char *const kHidden[] = { "POrdDetKey", "POrdKey", "ProductKey", "POrdNomer",
                                    "ItemType",   "PrintItemsGroup", "Warehouse", "Customer" };

    struct Width
    {
        const char *field;
        int twips;
    };
    // Widths are in twips; a column not listed keeps the width it already has.
    const Width kWidths[] = { { "ProductCode", 1200 }, { "Description", 2000 }, { "Taxable", 400 },
                              { "Quantity", 900 },     { "UnitPrice", 1100 },   { "Extention", 1100 },
                              { "WarehouseName", 1400 }, { "FullName", 1400 } };
    const char *const kButtons[] = { "ProductCode", "Description", "Taxable", "WarehouseName", "FullName" };

    template <typename Change> void edit(DocumentEditor &editor, const char *field, Change change)
    {
        grid::RecordsetModel *model = editor.lineModel();
        const int column = model->columnOf(QLatin1String(field));
        // A field the line model lacks is skipped without notice, so a misspelt name in these
        // tables changes nothing.
        if (column < 0)
            return;
        grid::GridColumn settings = model->columnSettings(column);
        change(settings);
        // The lambda changes a copy, so without this write-back every change would be lost.
        model->setColumnSettings(column, settings);
    }

    void hideKeys(DocumentEditor &editor, bool typeColumns)
    {
        for (const char *field : kHidden) {
            // This is true only for the first four names. With typeColumns false, as setup passes,
            // "ItemType" fails this test and is left as it was, while "POrdKey" is still hidden.
            const bool keyOrNumber = qstrcmp(field, "ItemType") != 0 && qstrcmp(field, "PrintItemsGroup") != 0
                                     && qstrcmp(field, "Warehouse") != 0 && qstrcmp(field, "Customer") != 0;
            if (keyOrNumber || typeColumns)
                edit(editor, field, [](grid::GridColumn &s) { s.hidden = true; });
        }
    }

    void amounts(DocumentEditor &editor, const QString &amountFormat)
    {
        for (const char *field : { "Quantity", "UnitPrice", "Extention" })
            edit(editor, field, [](grid::GridColumn &s) { s.alignment = kRight; });
        edit(editor, "UnitPrice", [](grid::GridColumn &s) { s.numberFormat = Module1::gPriceFormat; });
        edit(editor, "Extention", [&](grid::GridColumn &s) {
            s.numberFormat = amountFormat;
            // Only the amount column gets typed decimals; Quantity is only right-aligned.
            s.typedDecimals = Module1::gAmountDecimals;
        });
    }

    void widthsAndButtons(DocumentEditor &editor)
    {
        for (const Width &w : kWidths)
            edit(editor, w.field, [&](grid::GridColumn &s) { s.widthTwips = w.twips; });
        for (const char *field : kButtons)
            edit(editor, field, [](grid::GridColumn &s) { s.button = true; });
    }

    void atLoad(DocumentEditor &editor)
    {
        hideKeys(editor, true);
        widthsAndButtons(editor);
        const std::pair<const char *, const char *> captions[] = {
            { "ProductCode", "Item" },    { "Description", "Description" }, { "Taxable", "Tax" },
            { "Quantity", "Quantity" },   { "UnitPrice", "Price" },         { "Extention", "Amount" },
            { "WarehouseName", "Location" }, { "FullName", "Customer:Job" },
        };
        for (auto [field, caption] : captions)
            edit(editor, field, [caption](grid::GridColumn &s) { s.caption = QString::fromLatin1(caption); });
        // Each step sets different settings (hidden, width, button, caption, alignment, format),
        // so their order here does not change the result.
        amounts(editor, Module1::gAmountFormat);
    }

    // Sets no captions, so the captions already in place are kept; hiding, formats, widths and
    // buttons are set again.
    void afterTemplate(DocumentEditor &editor)
    {
        hideKeys(editor, true);
        amounts(editor, Module1::gAmountFormat);
        widthsAndButtons(editor);
        // Schedules a repaint of the grid's visible area so the new settings are drawn.
        editor.grdDataGrid->viewport()->update();
    }

    void setup(DocumentEditor &editor)
    {
        hideKeys(editor, false);
        // Each entry holds a width in twips and a label index. WarehouseName and FullName are not
        // listed, so they keep their width and caption.
        const std::tuple<const char *, int, int> columns[] = {
            { "ProductCode", 1800, 30 }, { "Description", 3000, 31 }, { "Taxable", 500, 32 },
            { "Quantity", 1000, 33 },    { "UnitPrice", 1000, 34 },   { "Extention", 1100, 35 },
        };
        for (auto [field, twips, labelIndex] : columns) {
            const QLabel *label = editor.label(labelIndex);
            edit(editor, field, [&](grid::GridColumn &s) {
                s.widthTwips = twips;
                // With no label at that index, the caption stays as it was, but the width is still
                // set.
                if (label)
                    s.caption = label->text();
            });
        }
        amounts(editor, Module1::gAmountFormat);
        editor.grdDataGrid->viewport()->update();
    }

}  // namespace purchaseordercolumns_detail

const ColumnSetups &purchaseOrderColumnSetups()
{
    using namespace purchaseordercolumns_detail;
    // Built once on first call. The pointers must follow the order of ColumnSetups' members: load,
    // after template, set-up.
    static const ColumnSetups setups { &atLoad, &afterTemplate, &setup };
    return setups;
}

}  // namespace tiz::documents
