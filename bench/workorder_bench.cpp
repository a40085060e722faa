// The work-order editor on SQLite and, when ./test.sh's server is named
// (TIZ_PG_HOST), on PostgreSQL, each figure a ratio taken in one run
// (medians of alternating runs):
// - StoredWorkOrderLoad: a stored 1,000-line work order loaded into a
//   never-shown editor (editor_ms: Form_Load; the window's making apart in
//   window_ms) against
//   hand-written reads of its header, its lines (with their locations and
//   vendors) and its produced row into rowsets (rowsets_ms); target ratio
//   2 or less. The editor's lines and assembly are checked against the
//   hand-read rows, row for row.
// - AssemblyQuantity: the assembly's quantity changed (every line rescaled,
//   the totals recomputed) on a 1,000-line order (long_us per line) against
//   a 100-line order (short_us per line); target ratio 1.5 or less. The
//   quantities are checked after every change.

#include "documents/frame/documenteditor.h"
#include "documents/frame/stockmove/assemblyentry.h"
#include "documents/frame/stockmove/stockmoveheader.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace tiz;

namespace {

using bench::Clock;
using bench::median;
using bench::secondsSince;

constexpr int kLongOrder = 1000;
constexpr int kShortOrder = 100;

// Work orders "WO-LONG" (key 1) and "WO-SHORT" (key 2), each producing one
// assembly from its lines, on a few locations and vendors.
void fillWorkOrders(db::Connection &connection)
{
    connection.execute("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (2, 'Shop', 0), (3, 'Yard', 0)");
    connection.execute("INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName)"
                       " VALUES (1, 'V1', 'Acme', 'Acme')");
    connection.execute("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, ProdType, YourCost)"
                       " VALUES (1, 'T1', 'Table', 'Table', 12, 40)");
    const std::pair<int, int> orders[] = { { 1, kLongOrder }, { 2, kShortOrder } };
    for (auto [key, lines] : orders) {
        const QString number = key == 1 ? QStringLiteral("WO-LONG") : QStringLiteral("WO-SHORT");
        connection.execute(QStringLiteral("INSERT INTO ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey,"
                                          " ProductCode, Description, ToDayReceiv, UnitPrice, Serial, Warehouse,"
                                          " Customer, Status, ItemType, Transfer)"
                                          " VALUES (?, 'm', 1, 'Table', 'A table', 1, 40, 'S1', 2, -1, 0, 12, 0)"),
                           { Value(key) });
        connection.execute(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Warehouse, OrdKey,"
                                          " Status) VALUES (?, ?, 2, 1, ?, 0)"),
                           { Value(key), Value(number), Value(key) });
        db::Statement insert = connection.prepare(
            "INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Description, Taxable, Quantity,"
            " UnitPrice, Extention, ProductKey, ItemType, Warehouse, VendorK, Status)"
            " VALUES (-3, ?, ?, ?, 'N', ?, ?, ?, -1, 2, ?, ?, 0)");
        for (int i = 1; i <= lines; ++i)
            insert.exec({ Value(number), Value(QStringLiteral("IT%1").arg(i)),
                          Value(QStringLiteral("Part %1").arg(i)), Value(i % 7 + 1), Value(2.5),
                          Value((i % 7 + 1) * 2.5), Value(i % 3 + 1), Value(i % 2) });
    }
}

// The run's company on `engine`; null, the benchmark skipped, when it cannot be had.
db::Connection *company(db::Engine engine, benchmark::State &state)
{
    bench::BenchCompany &shared = bench::BenchCompany::shared(engine, QStringLiteral("workorder.ddb"), fillWorkOrders);
    if (shared.ready())
        return &shared.connection();
    state.SkipWithError(shared.problem().toStdString().c_str());
    return nullptr;
}

std::unique_ptr<documents::DocumentEditor> openWorkOrder(db::Connection &db, int key)
{
    auto editor = std::make_unique<documents::DocumentEditor>(db);
    editor->pbRegim = QStringLiteral("WorkOrder");
    editor->pbInvKey = QString::number(key);
    editor->pbNew = false;
    editor->pbManufacture = true;
    editor->Form_Load();
    return editor;
}

// The hand-written reads: the header, the lines with their location's and
// vendor's names, and the produced row.
struct HandRead
{
    db::Recordset header, lines, produced;
};

void readByHand(db::Connection &db, HandRead &read)
{
    read.header.open(db, QStringLiteral("SELECT * FROM Invoice WHERE InvKey = ?"), { Value(1) },
                     db::LockType::Optimistic);
    read.lines.open(db,
                    QStringLiteral("SELECT d.InvKey, d.InvDetKey, d.ProductCode, d.Description, d.Taxable,"
                                   " d.Quantity, d.UnitPrice, d.Extention, d.ProductKey, d.InvNomer, d.Serial,"
                                   " w.FullName AS Location, v.FullName AS Vendor, d.OrdDetKey, d.Warehouse,"
                                   " d.VendorK, d.ItemType, d.PrintItemsGroup, d.Warranty"
                                   " FROM InvoiceDetail d LEFT JOIN Warehouse w ON w.PKey = d.Warehouse"
                                   " LEFT JOIN Vendor v ON v.VendorKey = d.VendorK"
                                   " WHERE d.InvNomer = ? ORDER BY d.InvDetKey"),
                    { Value(QStringLiteral("WO-LONG")) }, db::LockType::BatchOptimistic);
    read.produced.open(db, QStringLiteral("SELECT * FROM ReceiverDetail WHERE RecDetKey = ?"),
                       { read.header.value(QStringLiteral("OrdKey")) });
}

// The editor shows what the hand-written reads found: every line, column by
// column, and the assembly of the produced row.
bool sameAsHandRead(documents::DocumentEditor &editor, HandRead &read)
{
    const db::Recordset &shown = editor.rsD;
    if (shown.recordCount() != read.lines.recordCount() || shown.recordCount() != kLongOrder)
        return false;
    for (int c = 0; c < read.lines.fieldCount(); ++c) {
        const int own = shown.fieldIndex(read.lines.column(c).name);
        if (own < 0)
            return false;
        for (int row = 0; row < shown.recordCount(); ++row)
            if (shown.valueAt(row, own).toText() != read.lines.valueAt(row, c).toText())
                return false;
    }
    documents::StockMoveHeader &header = *editor.stockMove();
    return !read.produced.isEOF()
           && header.txtProductNomer->text() == read.produced.value(QStringLiteral("ProductCode")).toText()
           && header.txtQuantity->text().toDouble() == read.produced.value(QStringLiteral("ToDayReceiv")).toDouble()
           && header.txtSerial->text() == read.produced.value(QStringLiteral("Serial")).toText()
           && header.mbDestLocationKey == read.produced.value(QStringLiteral("Warehouse")).toInteger()
           && editor.header(QStringLiteral("InvNomer")).toText() == read.header.value(QStringLiteral("InvNomer")).toText();
}

void StoredWorkOrderLoad(benchmark::State &state, db::Engine engine)
{
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    db::Connection &db = *connection;
    ui::setApplicationTitle(QStringLiteral("bench"));
    openWorkOrder(db, 2);  // first use of fonts, styles and statements
    std::vector<double> editorTimes, handTimes, windowTimes;
    for (auto _ : state) {
        auto start = Clock::now();
        auto editor = std::make_unique<documents::DocumentEditor>(db);
        windowTimes.push_back(secondsSince(start));
        editor->pbRegim = QStringLiteral("WorkOrder");
        editor->pbInvKey = QStringLiteral("1");
        editor->pbNew = false;
        editor->pbManufacture = true;
        start = Clock::now();
        benchmark::DoNotOptimize(editor->Form_Load());
        editorTimes.push_back(secondsSince(start));
        HandRead read;
        start = Clock::now();
        readByHand(db, read);
        benchmark::DoNotOptimize(read.lines.recordCount());
        handTimes.push_back(secondsSince(start));
        if (!sameAsHandRead(*editor, read))
            state.SkipWithError("the editor's work order differs from the hand-read rows");
    }
    state.counters["editor_ms"] = median(editorTimes) * 1000;
    state.counters["rowsets_ms"] = median(handTimes) * 1000;
    state.counters["window_ms"] = median(windowTimes) * 1000;
    state.counters["ratio"] = median(editorTimes) / median(handTimes);
}

// Seconds per line of one assembly-quantity change (1 to 2, then back):
// the box gets the focus, takes the new quantity and loses the focus.
double changeSecondsPerLine(documents::DocumentEditor &editor, benchmark::State &state)
{
    documents::StockMoveHeader &header = *editor.stockMove();
    documents::AssemblyEntry &assembly = header.assembly();
    const int lines = editor.rsD.recordCount();
    const int quantity = editor.rsD.fieldIndex(QStringLiteral("Quantity"));
    std::vector<double> before;
    for (int row = 0; row < lines; ++row)
        before.push_back(editor.rsD.valueAt(row, quantity).toDouble());
    double seconds = 0;
    for (const char *to : { "2", "1" }) {
        const auto start = Clock::now();
        assembly.txtQuantity_GotFocus();
        header.txtQuantity->setText(QLatin1String(to));
        assembly.txtQuantity_LostFocus();
        seconds += secondsSince(start);
        const double factor = QLatin1String(to) == QLatin1String("2") ? 2 : 1;
        for (int row = 0; row < lines; ++row)
            if (editor.rsD.valueAt(row, quantity).toDouble() != before[std::size_t(row)] * factor) {
                state.SkipWithError("a line's quantity did not follow the assembly");
                return 0;
            }
    }
    return seconds / 2 / lines;
}

void AssemblyQuantity(benchmark::State &state, db::Engine engine)
{
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    db::Connection &db = *connection;
    ui::setApplicationTitle(QStringLiteral("bench"));
    auto longOrder = openWorkOrder(db, 1);
    auto shortOrder = openWorkOrder(db, 2);
    changeSecondsPerLine(*shortOrder, state);  // first use is not the change's cost
    std::vector<double> longTimes, shortTimes;
    for (auto _ : state) {
        shortTimes.push_back(changeSecondsPerLine(*shortOrder, state));
        longTimes.push_back(changeSecondsPerLine(*longOrder, state));
    }
    state.counters["long_us"] = median(longTimes) * 1e6;
    state.counters["short_us"] = median(shortTimes) * 1e6;
    state.counters["ratio"] = median(longTimes) / median(shortTimes);
}

int registerWorkOrderBenchmarks()
{
    for (const db::Engine engine : bench::benchEngines()) {
        const std::string label = "/" + bench::engineLabel(engine);
        benchmark::RegisterBenchmark(("StoredWorkOrderLoad" + label).c_str(), StoredWorkOrderLoad, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
        benchmark::RegisterBenchmark(("AssemblyQuantity" + label).c_str(), AssemblyQuantity, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
    }
    return 0;
}

const int workOrdersRegistered = registerWorkOrderBenchmarks();

}  // namespace
