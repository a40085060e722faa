// Saves a new 5,000-line invoice through the editor's "&Save" and re-saves
// it with every line changed, on SQLite. In the same run the same rows go
// through a bare loop of prepared statements in one transaction. Counters:
// save_ms (the whole click, read-back included), reload_ms (the read-back
// alone, a fresh load of the stored invoice), store_ms (save minus
// read-back: the checks and the transaction), bare_ms, and ratio =
// store_ms / bare_ms.

#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
// The line count used by fillLines, both bare loops and both stored-row checks, so changing it
// changes every side of the comparison at once.
constexpr int kLines = 5000;

// A fresh company database with one item to sell.
struct Company : bench::BenchCompany
{
    // The ProductKey of the one product makeCompany inserts; fillLines and bareRow write it on
    // every line.
    std::int64_t item = 0;
};

std::unique_ptr<Company> makeCompany()
{
    auto company = std::make_unique<Company>();
    company->connection().execute("INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('W', 'W', 2)");
    // The key is read back as the highest ProductKey, which is the row just inserted as long as
    // the fresh database holds no higher one.
    company->item = company->connection().scalar("SELECT MAX(ProductKey) FROM Product").toInteger();
    return company;
}

// The key "-1" sets pbNew and opens an empty invoice; any other key opens that stored invoice.
// Form_Load runs only after the mode, key and new flag are set.
std::unique_ptr<documents::DocumentEditor> openInvoice(db::Connection &connection, const QString &key)
{
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = key;
    editor->pbNew = key == QLatin1String("-1");
    editor->Form_Load();
    return editor;
}

void fillLines(documents::DocumentEditor &editor, std::int64_t item)
{
    // A reference to the editor's own line rowset, so every value written here is what the editor
    // later saves.
    db::Recordset &rows = editor.rsD;
    const int code = rows.fieldIndex("ProductCode"), description = rows.fieldIndex("Description"),
              quantity = rows.fieldIndex("Quantity"), price = rows.fieldIndex("UnitPrice"),
              amount = rows.fieldIndex("Extention"), key = rows.fieldIndex("ProductKey"),
              type = rows.fieldIndex("ItemType");
    // Rows the editor already holds are overwritten; missing ones are appended at the end, so the
    // rowset ends with at least kLines rows.
    for (int row = 0; row < kLines; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, code, QStringLiteral("W"));
        rows.setValueAt(row, description, QStringLiteral("Line %1").arg(row));
        // Quantities cycle through 1 to 7: row 10 gets 10 % 7 + 1 = 4, and its amount below is 4 *
        // 2.5 = 10.
        rows.setValueAt(row, quantity, row % 7 + 1);
        rows.setValueAt(row, price, 2.5);
        rows.setValueAt(row, amount, (row % 7 + 1) * 2.5);
        rows.setValueAt(row, key, Value(static_cast<long long>(item)));
        rows.setValueAt(row, type, 2);
    }
}

// The column order must match the order of bareRow's values and of the SET list in bareUpdates: 16
// columns for 16 placeholders.
const char *const kColumns = "ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey, "
                             "InvNomer, Serial, OrdDetKey, Warehouse, VendorK, ItemType, PrintItemsGroup, "
                             "Warranty, Status";

// The same line values fillLines writes, with fixed values for the other columns. InvNomer 'BARE'
// tags these rows so bareUpdates finds only them. The quantity comes in as an argument: row % 7 +
// 1 for inserts, 9 for updates.
QList<Value> bareRow(int row, std::int64_t item, double quantity)
{
    return { QStringLiteral("W"), QStringLiteral("Line %1").arg(row), Value::null(), quantity, 2.5,
             quantity * 2.5, Value(static_cast<long long>(item)), QStringLiteral("BARE"), Value::null(), 0, 1, 0,
             2, 0, Value::null(), 0 };
}

// The timing covers opening the transaction, preparing the statement and the commit, so all rows
// are paid for in one commit.
double bareInserts(db::Connection &connection, std::int64_t item)
{
    const auto start = Clock::now();
    db::Transaction transaction(connection);
    db::Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO InvoiceDetail (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(kColumns)));
    for (int row = 0; row < kLines; ++row)
        insert.exec(bareRow(row, item, row % 7 + 1));
    transaction.commit();
    return secondsSince(start);
}

double bareUpdates(db::Connection &connection, std::int64_t item)
{
    const auto start = Clock::now();
    db::Transaction transaction(connection);
    std::vector<std::int64_t> keys;
    // Ordering by key pairs the i-th stored row with row index i, so each row keeps its "Line i"
    // description.
    db::Statement select = connection.prepare(
        QStringLiteral("SELECT InvDetKey FROM InvoiceDetail WHERE InvNomer = 'BARE' ORDER BY InvDetKey"));
    select.exec();
    while (select.next())
        keys.push_back(select.value(0).toInteger());
    db::Statement update = connection.prepare(
        QStringLiteral("UPDATE InvoiceDetail SET ProductCode = ?, Description = ?, Taxable = ?, Quantity = ?,"
                       " UnitPrice = ?, Extention = ?, ProductKey = ?, InvNomer = ?, Serial = ?, OrdDetKey = ?,"
                       " Warehouse = ?, VendorK = ?, ItemType = ?, PrintItemsGroup = ?, Warranty = ?, Status = ?"
                       " WHERE InvDetKey = ?"));
    for (size_t row = 0; row < keys.size(); ++row) {
        QList<Value> values = bareRow(int(row), item, 9);
        // The key goes last, filling the 17th placeholder in the WHERE clause.
        values << Value(static_cast<long long>(keys[row]));
        update.exec(values);
    }
    transaction.commit();
    return secondsSince(start);
}

void report(benchmark::State &state, double save, double reload, double bare)
{
    // Each total is divided by the iteration count. The ratio divides total by total, so the count
    // cancels. For example, save 3.0 s and reload 0.6 s over 3 iterations give store_ms = 800.
    const double n = double(state.iterations());
    state.counters["save_ms"] = save * 1000 / n;
    state.counters["reload_ms"] = reload * 1000 / n;
    state.counters["store_ms"] = (save - reload) * 1000 / n;
    state.counters["bare_ms"] = bare * 1000 / n;
    state.counters["ratio"] = (save - reload) / bare;
}

void NewInvoiceSave(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    double save = 0, reload = 0, bare = 0;
    for (auto _ : state) {
        auto company = makeCompany();
        db::Connection &db = company->connection();
        openInvoice(db, QStringLiteral("-1"));  // first use of fonts and styles
        auto editor = openInvoice(db, QStringLiteral("-1"));
        fillLines(*editor, company->item);
        editor->SetChanged(true);
        auto start = Clock::now();
        editor->cmdUpdate_Click();
        save += secondsSince(start);
        // Only the editor's lines exist at this point, because bareInserts runs after the check.
        // An unstored invoice therefore shows as a count other than kLines.
        if (db.scalar("SELECT COUNT(*) FROM InvoiceDetail").toInteger() != kLines)
            state.SkipWithError("the invoice was not stored");
        start = Clock::now();
        // The reopened editor is discarded; only the time to load the stored invoice is kept.
        openInvoice(db, editor->pbInvKey);
        reload += secondsSince(start);
        bare += bareInserts(db, company->item);
    }
    report(state, save, reload, bare);
}
BENCHMARK(NewInvoiceSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void ResaveEveryLineChanged(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    double save = 0, reload = 0, bare = 0;
    for (auto _ : state) {
        auto company = makeCompany();
        db::Connection &db = company->connection();
        auto editor = openInvoice(db, QStringLiteral("-1"));
        fillLines(*editor, company->item);
        editor->SetChanged(true);
        editor->cmdUpdate_Click();
        // Untimed here; it creates the 'BARE' rows that bareUpdates rewrites later in this
        // iteration.
        bareInserts(db, company->item);
        const int quantity = editor->rsD.fieldIndex("Quantity");
        // Every line gets quantity 9, the same value bareUpdates writes, so both sides change
        // every row.
        for (int row = 0; row < editor->rsD.recordCount(); ++row)
            editor->rsD.setValueAt(row, quantity, 9);
        editor->SetChanged(true);
        auto start = Clock::now();
        editor->cmdUpdate_Click();
        save += secondsSince(start);
        // The bare rows still hold quantities 1 to 7 here, so only the editor's re-saved lines can
        // match Quantity = 9.
        if (db.scalar("SELECT COUNT(*) FROM InvoiceDetail WHERE Quantity = 9").toInteger() != kLines)
            state.SkipWithError("the lines were not stored");
        start = Clock::now();
        openInvoice(db, editor->pbInvKey);
        reload += secondsSince(start);
        bare += bareUpdates(db, company->item);
    }
    report(state, save, reload, bare);
}
BENCHMARK(ResaveEveryLineChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
