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
#include <cstdint>
#include <functional>

namespace tiz::bench {

// The parties, assembly and location a clerk picks in a document's header.
// The defaults are those of a small company of customer 1, vendor 1, an
// assembly "Table" and a location "Yard".
struct ClerkHeaderChoices
{
    std::int64_t customer = 1;
    std::int64_t vendor = 1;
    QString assembly = QStringLiteral("Table");
    QString destination = QStringLiteral("Yard");
};

// The header a kind needs before it saves: a stock move its destination
// (and a work order its assembly, by name or code), a purchase order or a
// receipt its vendor, a sales kind its customer.
inline void prepareEditorHeader(documents::DocumentEditor &editor, const QString &kind,
                                const ClerkHeaderChoices &choices = {})
{
    if (auto *header = documents::StockMoveHeader::of(editor)) {
        if (kind == QLatin1String("WorkOrder")) {
            header->txtProductNomer->setText(choices.assembly);
            header->assembly().txtProductNomer_LostFocus();
            header->txtPrice->setText(QStringLiteral("100"));
        }
        header->cmbWarehouseD->setCurrentIndex(header->cmbWarehouseD->findText(choices.destination));
        header->cmbWarehouseD_Click();
    } else if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver")) {
        editor.party()->takeParty(choices.vendor);
    } else {
        editor.setHeader(QStringLiteral("Customer"), choices.customer);
    }
}

// `count` lines of the kind's own columns, line n of the item numbered
// n % items + 1 (its code as `code` gives it, its key as `key` does), then
// the totals.
inline void fillEditorLines(documents::DocumentEditor &editor, const QString &kind, int count, int items,
                            const std::function<QString(int)> &code,
                            const std::function<std::int64_t(int)> &key)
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
        set(row, "ProductKey", Value(key(item)));
        set(row, "ItemType", receipt ? 0 : 2);
    }
    editor.RecalcTotals();
}

// The same where item n has the key n.
inline void fillEditorLines(documents::DocumentEditor &editor, const QString &kind, int count, int items,
                            const std::function<QString(int)> &code)
{
    fillEditorLines(editor, kind, count, items, code, [](int item) { return std::int64_t(item); });
}

} // namespace tiz::bench
