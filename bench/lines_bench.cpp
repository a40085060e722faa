// A committed quantity edit of one line (stock check and totals included)
// on a new 5,000-line invoice, near its end and near its top, against the
// same edit on a 10-line invoice; reports the ratios (counters "ratio_end"
// and "ratio_top", target 3 or less).

#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
constexpr int kEdits = 200;

// A company database with one stocked item, made once.
db::Connection &company()
{
    return bench::BenchCompany::shared(QStringLiteral("lines.ddb"), [](db::Connection &connection) {
        connection.execute(
            "INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, "
            "ProdType,"
            " TaxInv, SalesPrice) VALUES (1, 'B1', 'BENCH', 'Bench item', 'Bench item', 1, 1, 2.5)");
        // Enough on hand that the stock check never asks anything.
        connection.execute(
            "INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Quantity, Costs, Status, Transfer)"
            " VALUES (1, 1000000000, 1000000000, 0, 0, 0)");
    }).connection();
}

// A never-shown new invoice with `lines` lines of the item.
std::unique_ptr<documents::DocumentEditor> invoice(int lines)
{
    auto editor = std::make_unique<documents::DocumentEditor>(company());
    editor->pbRegim = QStringLiteral("Invoice");
    editor->Form_Load();
    db::Recordset &rows = editor->rsD;
    const QList<std::pair<QString, Value>> values
        = { { "ProductCode", Value(QStringLiteral("Bench item")) },
              { "Description", Value(QStringLiteral("Bench item")) },
              { "Taxable", Value(QStringLiteral("Y")) }, { "Quantity", Value(1) },
              { "UnitPrice", Value(2.5) }, { "Extention", Value(2.5) }, { "ProductKey", Value(1) },
              { "ItemType", Value(1) } };
    for (int row = 0; row < lines; ++row) {
        if (row > 0)
            rows.addNew();
        for (const auto &[field, value] : values)
            rows.setValue(field, value);
    }
    editor->RecalcTotals();
    return editor;
}

// Seconds per committed quantity edit of `row`.
double editSeconds(documents::DocumentEditor &editor, int row)
{
    grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
    const int quantity = editor.rsD.fieldIndex(QStringLiteral("Quantity"));
    const QModelIndex cell = model.index(row, quantity);
    const auto start = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        editor.lines()->editStarted(row, quantity);
        benchmark::DoNotOptimize(model.setData(cell, QString::number(2 + i % 2)));
    }
    return bench::secondsSince(start) / kEdits;
}

void QuantityEdit(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    auto small = invoice(10);
    auto large = invoice(5000);
    editSeconds(*small, 5); // first use of the statements is not the edit's cost
    double shortDoc = 0, end = 0, top = 0;
    for (auto _ : state) {
        shortDoc += editSeconds(*small, 8);
        end += editSeconds(*large, 4998);
        top += editSeconds(*large, 1);
    }
    state.counters["short_us"] = shortDoc * 1e6 / state.iterations();
    state.counters["end_us"] = end * 1e6 / state.iterations();
    state.counters["top_us"] = top * 1e6 / state.iterations();
    state.counters["ratio_end"] = end / shortDoc;
    state.counters["ratio_top"] = top / shortDoc;
}
BENCHMARK(QuantityEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
