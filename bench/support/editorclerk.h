#pragma once

// What a clerk does to a document editor before "&Save", shared by the
// distance benchmark and the round-trip test so that both measure the same
// steps.

#include "documents/frame/documenteditor.h"
#include "documents/frame/party/partyheader.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "platform/db/recordset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <functional>

namespace tiz::bench {

// The header a kind needs before it saves: a stock move its destination
// (and a work order its assembly), a purchase order or a receipt vendor 1,
// a sales kind customer 1.
inline void prepareEditorHeader(documents::DocumentEditor &editor, const QString &kind)
{
    if (auto *header = documents::StockMoveHeader::of(editor)) {
        if (kind == QLatin1String("WorkOrder")) {
            header->txtProductNomer->setText(QStringLiteral("Table"));
            header->assembly().txtProductNomer_LostFocus();
            header->txtPrice->setText(QStringLiteral("100"));
        }
        header->cmbWarehouseD->setCurrentIndex(header->cmbWarehouseD->findText(QStringLiteral("Yard")));
        header->cmbWarehouseD_Click();
    } else if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver")) {
        editor.party()->takeParty(1);
    } else {
        editor.setHeader(QStringLiteral("Customer"), 1);
    }
}

// `count` lines of the kind's own columns, line n of item n % items + 1
// (its code as `code` gives it), then the totals.
inline void fillEditorLines(documents::DocumentEditor &editor, const QString &kind, int count, int items,
                            const std::function<QString(int)> &code)
{
    db::Recordset &rows = editor.rsD;
    const bool receipt = kind == QLatin1String("Receiver");
    auto set = [&rows](int row, const char *column, const Value &value) {
        const int index = rows.fieldIndex(QLatin1String(column));
        if (index >= 0)
            rows.setValueAt(row, index, value);
    };
    for (int row = 0; row < count; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        const int item = row % items + 1;
        const double quantity = row % 7 + 1;
        set(row, "ProductCode", code(item));
        set(row, "Description", QStringLiteral("Line %1").arg(row));
        set(row, "Taxable", QStringLiteral("N"));
        set(row, receipt ? "ToDayReceiv" : "Quantity", quantity);
        set(row, receipt ? "ReceivPrice" : "UnitPrice", 2.5);
        set(row, "Extention", quantity * 2.5);
        set(row, "ProductKey", item);
        set(row, "ItemType", receipt ? 0 : 2);
    }
    editor.RecalcTotals();
}

} // namespace tiz::bench
