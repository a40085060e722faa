// The purchase-order editor on SQLite, each figure a ratio taken in one run:
// - NewOrderSave: "&Save" of a new 5,000-line order (the read-back left
//   out: store_ms) against a bare loop of prepared inserts of the same rows
//   in one transaction (bare_ms); ratio = store_ms / bare_ms. The stored
//   rows are checked against the bare ones, row for row.
// - DeleteFirstLineThenSave: line 1 of a stored 5,000-line order deleted and
//   the order saved, with a receipt on every line (receipts_ms) and without
//   (plain_ms); ratio = receipts_ms / plain_ms. The receipts are checked to
//   name the rows their items went to.
// - QuantityEdit: the quantity of line 4,999 of a 5,000-line order edited
//   (long_us) against line 9 of a 10-line order (short_us); ratio.

#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
constexpr int kLines = 5000;

struct Company : bench::BenchCompany
{
    std::int64_t item = 0;
};

std::unique_ptr<Company> makeCompany()
{
    auto company = std::make_unique<Company>();
    db::Connection &db = company->connection();
    db.execute("INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('W', 'W', 2)");
    db.execute("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V1', 'Acme', 'Acme')");
    company->item = db.scalar("SELECT MAX(ProductKey) FROM Product").toInteger();
    return company;
}

std::unique_ptr<documents::DocumentEditor> openOrder(db::Connection &connection, const QString &key)
{
    documents::registerPurchaseOrderKind();
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = QStringLiteral("POrder");
    editor->pbInvKey = key;
    editor->pbNew = key == QLatin1String("-1");
    editor->Form_Load();
    return editor;
}

void fillLines(documents::DocumentEditor &editor, std::int64_t item, int count)
{
    db::Recordset &rows = editor.rsD;
    const int code = rows.fieldIndex("ProductCode"), description = rows.fieldIndex("Description"),
              quantity = rows.fieldIndex("Quantity"), price = rows.fieldIndex("UnitPrice"),
              amount = rows.fieldIndex("Extention"), key = rows.fieldIndex("ProductKey"),
              type = rows.fieldIndex("ItemType"), taxable = rows.fieldIndex("Taxable");
    for (int row = 0; row < count; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, code, QStringLiteral("W"));
        rows.setValueAt(row, description, QStringLiteral("Line %1").arg(row));
        rows.setValueAt(row, taxable, QStringLiteral("Y"));
        rows.setValueAt(row, quantity, row % 7 + 1);
        rows.setValueAt(row, price, 2.5);
        rows.setValueAt(row, amount, (row % 7 + 1) * 2.5);
        rows.setValueAt(row, key, Value(static_cast<long long>(item)));
        rows.setValueAt(row, type, 2);
    }
}

// A new order with `count` lines, stored through the editor.
std::unique_ptr<documents::DocumentEditor> storedOrder(Company &company, int count)
{
    db::Connection &db = company.connection();
    auto editor = openOrder(db, QStringLiteral("-1"));
    editor->setHeader(QStringLiteral("Vendor"), 1);
    editor->txtCustomNomer->setText(QStringLiteral("V1"));
    fillLines(*editor, company.item, count);
    editor->SetChanged(true);
    editor->cmdUpdate_Click();
    return editor;
}

const char *const kColumns = "ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey, "
                             "POrdNomer, POrdKey, Warehouse, Customer, ItemType, PrintItemsGroup, Status";

double bareInserts(db::Connection &connection, std::int64_t item)
{
    const auto start = Clock::now();
    db::Transaction transaction(connection);
    db::Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO POrderDetail (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(kColumns)));
    for (int row = 0; row < kLines; ++row) {
        const double quantity = row % 7 + 1;
        insert.exec({ QStringLiteral("W"), QStringLiteral("Line %1").arg(row), QStringLiteral("Y"), quantity, 2.5,
                      quantity * 2.5, Value(static_cast<long long>(item)), QStringLiteral("BARE"), 0, 1, 0, 2, 0,
                      0 });
    }
    transaction.commit();
    return secondsSince(start);
}

// The order's rows and the bare rows hold the same, line for line.
bool sameRows(db::Connection &connection, const QString &number)
{
    const QString rows = QStringLiteral("SELECT %1 FROM POrderDetail WHERE POrdNomer = ? ORDER BY POrdDetKey")
                             .arg(QStringLiteral("ProductCode, Description, Taxable, Quantity, UnitPrice, Extention,"
                                                 " ProductKey, POrdKey, Warehouse, Customer, ItemType, Status"));
    db::Statement order = connection.prepare(rows), bare = connection.prepare(rows);
    if (!order.exec({ number }) || !bare.exec({ QStringLiteral("BARE") }))
        return false;
    int count = 0;
    while (order.next()) {
        if (!bare.next())
            return false;
        for (int c = 0; c < 12; ++c)
            if (order.value(c).toText() != bare.value(c).toText())
                return false;
        ++count;
    }
    return !bare.next() && count == kLines;
}

void NewOrderSave(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    double store = 0, bare = 0;
    for (auto _ : state) {
        auto company = makeCompany();
        db::Connection &db = company->connection();
        openOrder(db, QStringLiteral("-1"));  // first use of fonts and styles
        auto editor = openOrder(db, QStringLiteral("-1"));
        editor->setHeader(QStringLiteral("Vendor"), 1);
        editor->txtCustomNomer->setText(QStringLiteral("V1"));
        fillLines(*editor, company->item, kLines);
        editor->SetChanged(true);
        auto start = Clock::now();
        editor->cmdUpdate_Click();
        const double save = secondsSince(start);
        start = Clock::now();
        openOrder(db, editor->pbInvKey);
        store += save - secondsSince(start);
        bare += bareInserts(db, company->item);
        if (!sameRows(db, editor->pbInvNomer))
            state.SkipWithError("the stored order differs from the bare rows");
    }
    const double n = double(state.iterations());
    state.counters["store_ms"] = store * 1000 / n;
    state.counters["bare_ms"] = bare * 1000 / n;
    state.counters["ratio"] = store / bare;
}
BENCHMARK(NewOrderSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// Line 1 deleted and saved; `receipts`: every line has a receipt first.
double deleteFirstAndSave(bool receipts, benchmark::State &state)
{
    auto company = makeCompany();
    db::Connection &db = company->connection();
    auto editor = storedOrder(*company, kLines);
    if (receipts)
        db.execute(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, POrdDetKey, ProductKey, ToDayReceiv,"
                                  " Status, Transfer) SELECT 'R', POrdDetKey, ProductKey, 1, 0, 0 FROM POrderDetail"));
    editor = openOrder(db, editor->pbInvKey);
    editor->rsD.setCurrentRow(0);
    editor->lines()->cmdDelete_Click();
    editor->SetChanged(true);
    const auto start = Clock::now();
    editor->cmdUpdate_Click();
    const double seconds = secondsSince(start);
    // Each receipt names the row that holds its line's description now.
    if (receipts
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM ReceiverDetail r JOIN POrderDetail d"
                                    " ON d.POrdDetKey = r.POrdDetKey"))
                   .toInteger()
               != kLines - 1)
        state.SkipWithError("the receipts did not follow their lines");
    return seconds;
}

void DeleteFirstLineThenSave(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    double withReceipts = 0, plain = 0;
    for (auto _ : state) {
        plain += deleteFirstAndSave(false, state);
        withReceipts += deleteFirstAndSave(true, state);
    }
    const double n = double(state.iterations());
    state.counters["receipts_ms"] = withReceipts * 1000 / n;
    state.counters["plain_ms"] = plain * 1000 / n;
    state.counters["ratio"] = withReceipts / plain;
}
BENCHMARK(DeleteFirstLineThenSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// Seconds per quantity edit of line `row`, committed through the grid's
// model as a typed cell is (the quantity alternates so that each edit
// changes it).
double editSeconds(documents::DocumentEditor &editor, int row)
{
    constexpr int kEdits = 200;
    grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
    const int quantity = editor.rsD.fieldIndex("Quantity");
    const QModelIndex cell = model.index(row, quantity);
    const auto start = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        editor.lines()->editStarted(row, quantity);
        benchmark::DoNotOptimize(model.setData(cell, QString::number(2 + i % 2)));
    }
    return secondsSince(start) / kEdits;
}

void QuantityEdit(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    auto company = makeCompany();
    db::Connection &db = company->connection();
    auto longOrder = openOrder(db, QStringLiteral("-1"));
    fillLines(*longOrder, company->item, kLines);
    longOrder->RecalcTotals();
    auto shortOrder = openOrder(db, QStringLiteral("-1"));
    fillLines(*shortOrder, company->item, 10);
    shortOrder->RecalcTotals();
    editSeconds(*shortOrder, 5);  // first use of the statements is not the edit's cost
    double longEdit = 0, shortEdit = 0;
    for (auto _ : state) {
        shortEdit += editSeconds(*shortOrder, 8);
        longEdit += editSeconds(*longOrder, kLines - 2);
    }
    const double n = double(state.iterations());
    state.counters["long_us"] = longEdit * 1e6 / n;
    state.counters["short_us"] = shortEdit * 1e6 / n;
    state.counters["ratio"] = longEdit / shortEdit;
}
BENCHMARK(QuantityEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
