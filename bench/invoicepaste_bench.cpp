// "&Paste Invoice" of a stored 5,000-line invoice into a new invoice, on
// SQLite and, when ./test.sh's server is named (TIZ_PG_HOST), on
// PostgreSQL, each figure a median of one run:
// - paste_ms: the copy of the header and the lines into the never-shown
//   editor, with its one recalculation;
// - read_ms: a hand-written read of the source's header and lines into
//   rowsets; totals_ms: one totals pass over the pasted lines;
// - ratio = paste_ms / (read_ms + totals_ms); target 2 or less.
// PasteInvoiceRoundTrips/pg: the same on PostgreSQL through the latency
// proxy at 1 ms, also counting the paste's round_trips (they must not grow
// with the lines) beside the hand read's hand_round_trips.
// The pasted lines are checked against the hand-read rows, row for row.

#include "documents/frame/documenteditor.h"
#include "documents/sales/invoicepaste.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompany.h"
#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/latencyproxy.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace tiz;

namespace {

using bench::Clock;
using bench::median;
using bench::secondsSince;
constexpr int kLines = 5000;

// Invoice "SRC" (key 1) of customer 1 with 5,000 lines.
void fillSource(db::Connection &connection)
{
    connection.execute("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName)"
                       " VALUES (1, 'C1', 'Anna', 'Anna Ltd')");
    connection.execute("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, Shipping, Discount)"
                       " VALUES (1, 'SRC', 0, 1, 0, 5, 1)");
    db::Statement insert = connection.prepare(
        "INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice,"
        " Extention, ProductKey, ItemType, Warehouse, Status) VALUES (1, 'SRC', ?, ?, 'N', ?, 2.5, ?, -1, 2, 1, 0)");
    for (int i = 1; i <= kLines; ++i)
        insert.exec({ Value(QStringLiteral("IT%1").arg(i)), Value(QStringLiteral("Part %1").arg(i)),
                      Value(i % 7 + 1), Value((i % 7 + 1) * 2.5) });
}

std::unique_ptr<documents::DocumentEditor> newInvoice(db::Connection &db)
{
    auto editor = std::make_unique<documents::DocumentEditor>(db);
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = QStringLiteral("-1");
    editor->pbNew = true;
    editor->Form_Load();
    return editor;
}

struct HandRead
{
    db::Recordset header, lines;
};

void readByHand(db::Connection &db, HandRead &read)
{
    read.header.open(db,
                     QStringLiteral("SELECT Invoice.*, Customer.CompanyName, Customer.CustomNomer FROM Invoice"
                                    " LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey"
                                    " WHERE Invoice.InvKey = ?"),
                     { Value(1) });
    read.lines.open(db, QStringLiteral("SELECT * FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                    { Value(QStringLiteral("SRC")) });
}

// Every pasted line holds the source line's code, description, quantity and
// price, and its amount is quantity times price.
bool sameAsHandRead(const documents::DocumentEditor &editor, const HandRead &read)
{
    const db::Recordset &pasted = editor.rsD;
    if (pasted.recordCount() != kLines || read.lines.recordCount() != kLines)
        return false;
    for (const char *column : { "ProductCode", "Description", "Quantity", "UnitPrice" }) {
        const int own = pasted.fieldIndex(QLatin1String(column));
        const int hand = read.lines.fieldIndex(QLatin1String(column));
        for (int row = 0; row < kLines; ++row)
            if (pasted.valueAt(row, own).toText() != read.lines.valueAt(row, hand).toText())
                return false;
    }
    const int amount = pasted.fieldIndex(QStringLiteral("Extention"));
    const int quantity = read.lines.fieldIndex(QStringLiteral("Quantity"));
    for (int row = 0; row < kLines; ++row)
        if (pasted.valueAt(row, amount).toDouble() != read.lines.valueAt(row, quantity).toDouble() * 2.5)
            return false;
    return true;
}

// The run's company on `engine`; null, the benchmark skipped, when it cannot be had.
db::Connection *company(db::Engine engine, benchmark::State &state)
{
    bench::BenchCompany &shared = bench::BenchCompany::shared(engine, QStringLiteral("invoicepaste.ddb"), fillSource);
    if (shared.ready())
        return &shared.connection();
    state.SkipWithError(shared.problem().toStdString().c_str());
    return nullptr;
}

// Pastes through `db` once an iteration against the hand read; `proxy`,
// when given, counts the exchanges of the paste and of the hand read.
void pasteAgainstHandRead(benchmark::State &state, db::Connection &db, const bench::LatencyProxy *proxy)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    newInvoice(db);  // first use of fonts, styles and statements
    std::vector<double> pasteTimes, readTimes, totalsTimes;
    long long pasteTrips = 0, handTrips = 0;
    for (auto _ : state) {
        auto editor = newInvoice(db);
        long long tripsBefore = proxy ? proxy->turns() : 0;
        auto start = Clock::now();
        const bool pasted = documents::InvoicePaste::of(*editor)->paste(1);
        pasteTimes.push_back(secondsSince(start));
        if (proxy)
            pasteTrips += proxy->turns() - tripsBefore;
        HandRead read;
        tripsBefore = proxy ? proxy->turns() : 0;
        start = Clock::now();
        readByHand(db, read);
        benchmark::DoNotOptimize(read.lines.recordCount());
        readTimes.push_back(secondsSince(start));
        if (proxy)
            handTrips += proxy->turns() - tripsBefore;
        start = Clock::now();
        editor->RecalcTotals();
        totalsTimes.push_back(secondsSince(start));
        if (!pasted || !sameAsHandRead(*editor, read))
            state.SkipWithError("the pasted lines differ from the hand-read rows");
    }
    state.counters["paste_ms"] = median(pasteTimes) * 1000;
    state.counters["read_ms"] = median(readTimes) * 1000;
    state.counters["totals_ms"] = median(totalsTimes) * 1000;
    state.counters["ratio"] = median(pasteTimes) / (median(readTimes) + median(totalsTimes));
    if (proxy) {
        const double n = double(state.iterations());
        state.counters["round_trips"] = double(pasteTrips) / n;
        state.counters["hand_round_trips"] = double(handTrips) / n;
    }
}

void PasteInvoice(benchmark::State &state, db::Engine engine)
{
    if (db::Connection *db = company(engine, state))
        pasteAgainstHandRead(state, *db, nullptr);
}

// The same on PostgreSQL through the latency proxy at 1 ms.
void PasteInvoiceRoundTrips(benchmark::State &state)
{
    db::Connection *connection = company(db::Engine::Postgres, state);
    if (!connection)
        return;
    bench::LatencyProxy proxy(qEnvironmentVariable("TIZ_PG_HOST"), qEnvironmentVariableIntValue("TIZ_PG_PORT"));
    db::Connection proxied;
    if (!proxy.isListening()
        || !proxied.open(db::ConnectionParameters::postgres(
            QStringLiteral("127.0.0.1"), proxy.port(),
            connection->scalar(QStringLiteral("SELECT current_database()")).toText(),
            qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD"))))
        return state.SkipWithError("the proxy could not be reached");
    proxy.setDelay(std::chrono::milliseconds(1));
    pasteAgainstHandRead(state, proxied, &proxy);
    proxy.setDelay(std::chrono::milliseconds(0));
}

int registerInvoicePasteBenchmarks()
{
    for (const db::Engine engine : bench::benchEngines())
        benchmark::RegisterBenchmark(("PasteInvoice/" + bench::engineLabel(engine)).c_str(), PasteInvoice, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        benchmark::RegisterBenchmark("PasteInvoiceRoundTrips/pg", PasteInvoiceRoundTrips)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return 0;
}

const int invoicePasteRegistered = registerInvoicePasteBenchmarks();

}  // namespace
