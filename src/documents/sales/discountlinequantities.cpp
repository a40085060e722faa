/*
 * Walks the document's lines in order and tracks whether the walk is inside a group block: a group
 * line opens one and a closing line ends it. It stops at the first line outside a group whose kind
 * and quantity DiscountItem::takenOnce rejects. That line is reported to the user, made the
 * recordset's current row, and its quantity cell is focused in the grid. The result tells the save
 * whether it may go on.
 */
#include "documents/sales/discountlinequantities.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/linegroups.h"
#include "documents/frame/lines/lineitem.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

bool discountLinesTakenOnce(DocumentEditor &editor)
{
    db::Recordset &lines = editor.rsD;
    // A closed recordset, or lines lacking any of the three columns, leaves nothing to check, so
    // the save is allowed.
    if (!lines.isOpen())
        return true;
    const int kindColumn = lines.fieldIndex(QStringLiteral("ItemType"));
    const int quantityColumn = lines.fieldIndex(QStringLiteral("Quantity"));
    const int codeColumn = lines.fieldIndex(QStringLiteral("ProductCode"));
    if (kindColumn < 0 || quantityColumn < 0 || codeColumn < 0)
        return true;
    bool inGroup = false;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const int kind = int(Module1::NumOrZero(lines.valueAt(row, kindColumn)));
        if (kind == LineItem::GroupType || kind == LineGroups::ClosingType) {
            // A group line sets inGroup and a closing line clears it, so lines between the two are
            // skipped whatever their quantity.
            inGroup = kind == LineItem::GroupType;
            continue;
        }
        const double quantity = Module1::NumOrZero(Module1::FieldNum(lines.valueAt(row, quantityColumn)));
        if (inGroup || DiscountItem::takenOnce(kind, quantity))
            continue;
        const QString item = Module1::FieldText(lines.valueAt(row, codeColumn)).toText().trimmed();
        ui::msgBox(DiscountItem::takenOnceRule(item)
                + QStringLiteral(" Line %1 has the quantity %2: give it the quantity 1 and add a line of \"%3\" "
                                 "for each further time it is given.")
                      .arg(row + 1)
                      .arg(QString::number(quantity, 'g', 12), item),
            ui::vbExclamation);
        // The recordset row moves first, then the grid's current index goes to the same row's
        // quantity cell, where the user has to correct it.
        lines.setCurrentRow(row);
        if (grid::RecordsetModel *model = editor.grdDataGrid->recordsetModel())
            editor.grdDataGrid->setCurrentIndex(model->index(row, quantityColumn));
        return false;
    }
    return true;
}

}  // namespace tiz::documents
