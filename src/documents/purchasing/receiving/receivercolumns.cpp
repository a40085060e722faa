// The receipt's line grid: which columns show, their widths, headings,
// formats, locks and drop-down buttons.
#include "documents/purchasing/receiving/receiverkind.h"

#include "core/connection/companysettings.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"

#include <QCheckBox>
#include <QLabel>

namespace tiz::documents {

namespace receivercolumns_detail {

    // This is the alignment that numbers() gives the numeric columns.
    constexpr auto kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

    // The keys, the number, the order's columns and the kinds and keys of
    // the line's item, location and job.
    const char *const kNeverShown[] = { "RecDetKey", "ProductKey", "ReceiverNomer", "Quantity", "Received",
                                        "POrdKey", "POrdDetKey", "UnitPrice", "ItemType", "PrintItemsGroup",
                                        "Warehouse", "Customer" };

    // Gives a named field a grid width in twips, where 1440 twips make one inch.
    struct ColumnWidth
    {
        const char *field;
        int twips;
    };

    // Applies one edit to a named column. It reads the column's settings, lets the callback change
    // the copy, then writes it back. A field the line model lacks gives a negative index and is
    // skipped, so the lists below may name columns that a grid does not hold.
    template <typename Change> void change(DocumentEditor &editor, const char *field, Change apply)
    {
        grid::RecordsetModel *model = editor.lineModel();
        const int column = model->columnOf(QLatin1String(field));
        if (column < 0)
            return;
        grid::GridColumn settings = model->columnSettings(column);
        apply(settings);
        model->setColumnSettings(column, settings);
    }

    // Quantity and Received are hidden here. setup() later gives them captions, but nothing in
    // this file shows them again.
    void hideNeverShown(DocumentEditor &editor)
    {
        for (const char *field : kNeverShown)
            change(editor, field, [](grid::GridColumn &s) { s.hidden = true; });
    }

    void widths(DocumentEditor &editor, std::initializer_list<ColumnWidth> list)
    {
        for (const ColumnWidth &w : list)
            change(editor, w.field, [&w](grid::GridColumn &s) { s.widthTwips = w.twips; });
    }

    void buttons(DocumentEditor &editor, std::initializer_list<const char *> fields)
    {
        for (const char *field : fields)
            change(editor, field, [](grid::GridColumn &s) { s.button = true; });
    }

    // Right-aligns the figure columns and applies the company's price and amount formats. It also
    // locks Costs and Extention so that neither can be typed into.
    void numbers(DocumentEditor &editor)
    {
        for (const char *field : { "ToDayReceiv", "ReceivPrice", "Quantity", "Received", "Costs", "Extention" })
            change(editor, field, [](grid::GridColumn &s) { s.alignment = kRightAligned; });
        for (const char *field : { "ReceivPrice", "Costs" })
            change(editor, field, [](grid::GridColumn &s) { s.numberFormat = Module1::gPriceFormat; });
        change(editor, "Extention", [](grid::GridColumn &s) { s.numberFormat = Module1::gAmountFormat; });
        for (const char *field : { "Costs", "Extention" })
            change(editor, field, [](grid::GridColumn &s) { s.locked = true; });
    }

    // SetupGridColumns: the headings from the grid's caption labels, the
    // serial and location columns as their switches say.
    void setup(DocumentEditor &editor)
    {
        hideNeverShown(editor);
        // The switches at positions 2 and 7 of chkFields decide whether the Serial and
        // WarehouseName columns show.
        const bool serial = editor.chkFields.value(2)->isChecked();
        const bool location = editor.chkFields.value(7)->isChecked();
        // Costs and Extention are made visible explicitly, whatever state they were in before.
        change(editor, "Costs", [](grid::GridColumn &s) { s.hidden = false; });
        change(editor, "Extention", [](grid::GridColumn &s) { s.hidden = false; });
        change(editor, "Serial", [serial](grid::GridColumn &s) { s.hidden = !serial; });
        change(editor, "WarehouseName", [location](grid::GridColumn &s) { s.hidden = !location; });
        widths(editor, { { "ProductCode", 1200 }, { "Description", 2000 }, { "Taxable", 400 },
                         { "ToDayReceiv", 900 }, { "ReceivPrice", 1100 }, { "Costs", 1000 }, { "Extention", 1200 },
                         { "WarehouseName", 1000 }, { "FullName", 1200 } });
        // These are caption sources by label index. ReceivPrice and Costs both read label 34, so
        // they get the same heading. When the editor has no such label, the column keeps its
        // caption.
        const std::pair<const char *, int> fromLabels[] = {
            { "ProductCode", 30 }, { "Description", 31 }, { "Taxable", 32 }, { "ToDayReceiv", 33 },
            { "ReceivPrice", 34 }, { "Costs", 34 },       { "Extention", 35 }, { "Serial", 36 },
        };
        for (auto [field, labelIndex] : fromLabels)
            if (const QLabel *label = editor.label(labelIndex))
                change(editor, field, [label](grid::GridColumn &s) { s.caption = label->text(); });
        // Columns that have no caption label get fixed English headings.
        const std::pair<const char *, const char *> fixed[] = {
            { "Quantity", "Ordered" }, { "Received", "Received before" }, { "WarehouseName", "Location" },
            { "FullName", "Customer:Job" },
        };
        for (auto [field, caption] : fixed)
            change(editor, field, [caption](grid::GridColumn &s) { s.caption = QString::fromLatin1(caption); });
        numbers(editor);
        buttons(editor, { "ProductCode", "Description", "Taxable", "WarehouseName", "FullName" });
        // Repaints the grid so that the changed settings show at once.
        editor.grdDataGrid->viewport()->update();
    }

    // At load the full setup runs first. Then Warranty is hidden but still gets its drop-down
    // button, so it is ready if it is shown later.
    void atLoad(DocumentEditor &editor)
    {
        setup(editor);
        change(editor, "Warranty", [](grid::GridColumn &s) {
            s.hidden = true;
            s.button = true;
        });
    }

    // This runs after a screen template and uses its own widths. Costs gets no width here, no
    // captions are set, and the columns' shown or hidden state changes only for kNeverShown.
    // Warranty gets a width and a button but keeps whatever visibility it had.
    void afterTemplate(DocumentEditor &editor)
    {
        hideNeverShown(editor);
        numbers(editor);
        widths(editor, { { "ProductCode", 1640 }, { "Description", 2800 }, { "Taxable", 400 },
                         { "ToDayReceiv", 1000 }, { "ReceivPrice", 1200 }, { "Extention", 1200 }, { "Serial", 1200 },
                         { "WarehouseName", 1200 }, { "FullName", 1200 }, { "Warranty", 1000 } });
        buttons(editor, { "ProductCode", "Description", "Taxable", "WarehouseName", "FullName", "Warranty" });
        // The location and the job are chosen from their lists only.
        for (const char *field : { "WarehouseName", "FullName" })
            change(editor, field, [](grid::GridColumn &s) { s.locked = true; });
        editor.grdDataGrid->viewport()->update();
    }

}  // namespace receivercolumns_detail

const ColumnSetups &receiverColumnSetups()
{
    using namespace receivercolumns_detail;
    // Built once on the first call. It holds atLoad, afterTemplate and setup in ColumnSetups'
    // member order, and that order gives each routine its role.
    static const ColumnSetups setups { &atLoad, &afterTemplate, &setup };
    return setups;
}

}  // namespace tiz::documents
