// The item receipt, each figure a ratio taken in one run:
// - NewReceiptSave: "&Save" of a new 5,000-line receipt over 1,000 items,
//   each on 5 lines and with 20 stored stock rows, with the items' cost
//   update (costs_ms) against the same save of the same receipt without it
//   (plain_ms); ratio = costs_ms / plain_ms, and costs_ms itself (under 2 s).
//   The items' new costs are checked, item for item, against a hand-written
//   average over their counted rows. On SQLite and, when ./test.sh's server
//   is named (TIZ_PG_HOST), on PostgreSQL.
// - NewReceiptSaveRoundTrips/pg/<lines>: the same "&Save" on PostgreSQL
//   through the latency proxy at 1 ms, of a receipt of 500 lines over 100
//   items and of 5,000 over 1,000: the save's round_trips (equal at both
//   sizes), the statements it sent and its ms at that distance.
// - RecalcLines: RecalcReceipt of 5,000 lines per line (long_ns) against 500
//   lines per line (short_ns), and against a bare loop of the same rule
//   written out by hand for these lines (bare_ns), whose costs and amounts
//   it must equal.

#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "core/stock/receiptrecalc.h"
#include "documents/purchasing/receiving/receiverkind.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/statements/statementwatch.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"
#include "support/latencyproxy.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
constexpr int kLines = 5000;
constexpr int kItems = 1000;
constexpr int kStoredRows = 20;

// The receipt kind without its item-cost step (the writes that go with
// the number's check), for the plain save.
const documents::DocumentKind &plainReceiptKind()
{
    static const documents::KindStrategies strategies = [] {
        documents::KindStrategies own = *documents::traitsOf(documents::receiverKind()).strategies;
        own.writesWithNumber = nullptr;
        return own;
    }();
    static const documents::DocumentTraits traits = [] {
        documents::DocumentTraits own = documents::traitsOf(documents::receiverKind());
        own.strategies = &strategies;
        return own;
    }();
    static const documents::DocumentKind kind = [] {
        documents::DocumentKind own = documents::receiverKind();
        own.kind = "ReceiverPlain";
        own.traits = &traits;
        return own;
    }();
    return kind;
}

std::unique_ptr<bench::BenchCompany> makeCompany(db::Engine engine)
{
    auto company = std::make_unique<bench::BenchCompany>(engine, QStringLiteral("receiving.ddb"));
    if (!company->ready())
        return company;
    db::Connection &db = company->connection();
    db::Transaction transaction(db);
    db.execute("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V1', 'Acme', 'Acme')");
    db::Statement item = db.prepare(QStringLiteral(
        "INSERT INTO Product (ProductName, FullName, ProdType, YourCost, SalesPrice, MethodSales, PercentSales)"
        " VALUES (?, ?, 2, 1, 5, '% Markup from Cost', 25)"));
    for (int i = 0; i < kItems; ++i)
        item.exec({ QStringLiteral("I%1").arg(i), QStringLiteral("I%1").arg(i) });
    db::Statement row = db.prepare(QStringLiteral(
        "INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer)"
        " SELECT 'OLD', ProductKey, ?, ?, 0, 0 FROM Product"));
    for (int r = 0; r < kStoredRows; ++r)
        row.exec({ 1 + r % 4, 1.0 + r * 0.25 });
    transaction.commit();
    return company;
}

std::unique_ptr<documents::DocumentEditor> openReceipt(db::Connection &connection, const char *kind)
{
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = QLatin1String(kind);
    editor->pbInvKey = QStringLiteral("-1");
    editor->pbNew = true;
    editor->Form_Load();
    return editor;
}

// `lines` lines over the first `items` items, each item on lines/items of them.
void fillLines(documents::DocumentEditor &editor, db::Connection &db, int lines = kLines, int items = kItems)
{
    const std::int64_t first = db.scalar("SELECT MIN(ProductKey) FROM Product").toInteger();
    db::Recordset &rows = editor.rsD;
    const int code = rows.fieldIndex("ProductCode"), description = rows.fieldIndex("Description"),
              received = rows.fieldIndex("ToDayReceiv"), price = rows.fieldIndex("ReceivPrice"),
              key = rows.fieldIndex("ProductKey"), type = rows.fieldIndex("ItemType"),
              taxable = rows.fieldIndex("Taxable");
    for (int row = 0; row < lines; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        const int item = row % items;
        rows.setValueAt(row, code, QStringLiteral("I%1").arg(item));
        rows.setValueAt(row, description, QStringLiteral("Line %1").arg(row));
        rows.setValueAt(row, taxable, QStringLiteral("N"));
        rows.setValueAt(row, received, row % 5 + 1);
        rows.setValueAt(row, price, 2.0 + (row % 9) * 0.5);
        rows.setValueAt(row, key, Value(static_cast<long long>(first + item)));
        rows.setValueAt(row, type, 2);
    }
    editor.setHeader(QStringLiteral("Vendor"), 1);
    editor.setHeader(QStringLiteral("Shipping"), 125.0);
    editor.RecalcTotals();
}

double saveSeconds(db::Engine engine, const char *kind, bool check, benchmark::State &state)
{
    auto company = makeCompany(engine);
    if (!company->ready()) {
        state.SkipWithError(company->problem().toStdString().c_str());
        return 0;
    }
    db::Connection &db = company->connection();
    openReceipt(db, kind);  // first use of fonts and styles
    auto editor = openReceipt(db, kind);
    fillLines(*editor, db);
    editor->SetChanged(true);
    const auto start = Clock::now();
    editor->cmdUpdate_Click();
    const double seconds = secondsSince(start);
    if (db.scalar("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer <> 'OLD'").toInteger() != kLines)
        state.SkipWithError("the receipt was not stored");
    if (!check)
        return seconds;
    // Each item's cost against the average over its counted rows, by hand.
    db::Statement rows = db.prepare(QStringLiteral(
        "SELECT p.YourCost, (SELECT SUM(d.ToDayReceiv * d.Costs) / SUM(d.ToDayReceiv) FROM ReceiverDetail d"
        " WHERE d.ProductKey = p.ProductKey AND d.Transfer = 0 AND (d.Status < 2 OR d.Status IS NULL)),"
        " p.SalesPrice FROM Product p ORDER BY p.ProductKey"));
    int items = 0;
    rows.exec();
    while (rows.next()) {
        const double cost = rows.value(0).toDouble(), average = rows.value(1).toDouble();
        // Money is stored to 4 decimals.
        if (std::fabs(cost - average) > 5.1e-5 || std::fabs(rows.value(2).toDouble() - 1.25 * average) > 5.1e-5)
            state.SkipWithError("an item's cost differs from the average of its rows");
        ++items;
    }
    if (items != kItems)
        state.SkipWithError("items missing");
    return seconds;
}

void NewReceiptSave(benchmark::State &state, db::Engine engine)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    documents::installReceivingEditor({});
    documents::registerDocumentKind(plainReceiptKind());
    saveSeconds(engine, "ReceiverPlain", false, state);  // first use of the statements and styles
    double costs = 0, plain = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        // Each goes first every other time: the first save of a pair pays for the file's first writes.
        if (plainFirst)
            plain += saveSeconds(engine, "ReceiverPlain", false, state);
        costs += saveSeconds(engine, "Receiver", true, state);
        if (!plainFirst)
            plain += saveSeconds(engine, "ReceiverPlain", false, state);
        plainFirst = !plainFirst;
    }
    const double n = double(state.iterations());
    state.counters["costs_ms"] = costs * 1000 / n;
    state.counters["plain_ms"] = plain * 1000 / n;
    state.counters["ratio"] = costs / plain;
}

int registerReceiptSaves()
{
    for (const db::Engine engine : bench::benchEngines())
        benchmark::RegisterBenchmark(("NewReceiptSave/" + bench::engineLabel(engine)).c_str(), NewReceiptSave, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(6);
    return 0;
}

const int receiptSavesRegistered = registerReceiptSaves();

// Counts the statements the program's sessions run while it is installed.
class StatementCount : public db::StatementWatch
{
public:
    StatementCount() { db::StatementWatch::install(this); }
    ~StatementCount() override { db::StatementWatch::install(nullptr); }
    StatementCount(const StatementCount &) = delete;
    StatementCount &operator=(const StatementCount &) = delete;

    long long count() const { return m_count; }

    void ran(const void *, db::Engine, const QString &, const QList<Value> &, bool, std::int64_t) override
    {
        ++m_count;
    }
    void begun(const void *, db::Engine, int) override {}
    void committed(const void *, db::Engine, int) override {}
    void rolledBack(const void *, db::Engine, int) override {}
    void opened(const void *, const db::ConnectionParameters &) override {}
    void closed(const void *) override {}

private:
    long long m_count = 0;
};

// A new receipt of state.range(0) lines over a fifth as many items, saved
// on PostgreSQL through the latency proxy at 1 ms: the save's round trips,
// statements and time.
void NewReceiptSaveRoundTrips(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    documents::installReceivingEditor({});
    const int lines = int(state.range(0)), items = lines / 5;
    auto company = makeCompany(db::Engine::Postgres);
    if (!company->ready())
        return state.SkipWithError(company->problem().toStdString().c_str());
    bench::LatencyProxy proxy(qEnvironmentVariable("TIZ_PG_HOST"), qEnvironmentVariableIntValue("TIZ_PG_PORT"));
    db::Connection proxied;
    if (!proxy.isListening()
        || !proxied.open(db::ConnectionParameters::postgres(
            QStringLiteral("127.0.0.1"), proxy.port(),
            company->connection().scalar(QStringLiteral("SELECT current_database()")).toText(),
            qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD"))))
        return state.SkipWithError("the proxy could not be reached");
    openReceipt(proxied, "Receiver");  // first use of fonts, styles and the session's reads
    proxy.setDelay(std::chrono::milliseconds(1));
    std::vector<double> times;
    long long trips = 0, statements = 0;
    for (auto _ : state) {
        auto editor = openReceipt(proxied, "Receiver");
        fillLines(*editor, proxied, lines, items);
        editor->SetChanged(true);
        const long long before = proxy.turns();
        StatementCount sent;
        const auto start = Clock::now();
        editor->cmdUpdate_Click();
        times.push_back(secondsSince(start));
        trips = proxy.turns() - before;
        statements = sent.count();
        if (editor->pbNew) {
            state.SkipWithError("the receipt was not stored");
            break;
        }
    }
    proxy.setDelay(std::chrono::milliseconds(0));
    if (times.empty())
        return;
    state.counters["round_trips"] = double(trips);
    state.counters["statements"] = double(statements);
    state.counters["ms"] = bench::median(times) * 1000;
}

int registerReceiptRoundTrips()
{
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        benchmark::RegisterBenchmark("NewReceiptSaveRoundTrips/pg", NewReceiptSaveRoundTrips)
            ->Arg(500)
            ->Arg(kLines)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return 0;
}

const int receiptRoundTripsRegistered = registerReceiptRoundTrips();

std::vector<core::ReceiptLine> receiptLines(int count)
{
    std::mt19937 random(7);
    std::vector<core::ReceiptLine> lines(static_cast<size_t>(count));
    for (core::ReceiptLine &line : lines) {
        line.received = double(random() % 9 + 1);
        line.price = double(random() % 2000) / 100;
        line.taxable = random() % 3 != 0;
        line.itemType = 2;
    }
    return lines;
}

core::ReceiptHeaderInput receiptHeader()
{
    core::ReceiptHeaderInput header;
    header.discountPercent = 5;
    header.shipping = 40;
    header.taxRate = 8;
    header.calcTax = true;
    return header;
}

// The same rule written out by hand for the bench's plain lines (whole
// quantities, prices in cents, the header's figures in whole per cents and
// cents, amounts at 2 decimals), in exact integers: sums, discount, the tax
// on the taxed goods net of the discount, each unit's exact share of the
// discount and shipping and, on a taxed line, of the tax, rounded to five
// places (a half to the even digit) with the rounding taken up by the lines
// that lost the most; each line's amount its share at 4 places, cut to
// cents, the cents left over going to the amounts that lost the most.
namespace bare {

    __extension__ typedef __int128 Int;

    // n / d (d above 0) to the nearest whole, a half away from zero.
    Int halfAway(Int n, Int d)
    {
        return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
    }

    Int magnitude(Int v)
    {
        return v < 0 ? -v : v;
    }

    // A line's exact unit cost (num / den, five-place units), to the
    // nearest, a half to the even one; `lost` how far it lay, in 10^-18.
    struct Nearest
    {
        Int whole = 0;
        int side = 0;
        Int lost = 0;
    };

    Nearest nearest(Int num, Int den)
    {
        Int floor = num / den, rest = num % den;
        if (rest < 0) {
            floor -= 1;
            rest += den;
        }
        Nearest n;
        n.whole = floor;
        Int off = rest;
        if (2 * rest > den || (2 * rest == den && floor % 2 != 0)) {
            n.whole += 1;
            off = rest - den;
        }
        n.side = off == 0 ? 0 : (off < 0 ? -1 : 1);
        n.lost = magnitude(off) * Int(1000000000000000000LL) / den;
        return n;
    }

}  // namespace bare

void bareRecalc(std::vector<core::ReceiptLine> &lines, const core::ReceiptHeaderInput &h)
{
    using bare::Int;
    const size_t count = lines.size();
    std::vector<std::int64_t> q(count), cents(count);
    Int s = 0, taxedBought = 0;
    for (size_t i = 0; i < count; ++i) {
        q[i] = std::llround(lines[i].received);
        cents[i] = std::llround(*lines[i].price * 100);
        const Int a = Int(q[i]) * cents[i];
        s += a;
        if (lines[i].taxable)
            taxedBought += a;
    }
    const Int discount = -bare::halfAway(s * std::llround(h.discountPercent * 100), 10000);
    const Int subTotal = s + discount;
    Int taxed = s != 0 ? bare::halfAway(taxedBought * (s + discount), s) : taxedBought;
    if (taxed < 0)
        taxed = 0;
    const Int tax = bare::halfAway(taxed * std::llround(h.taxRate * 100), 10000);
    const Int shipping = std::llround(h.shipping * 100);
    const Int total = subTotal + shipping + tax;
    // A unit's factor: (s + header) / s untaxed; taxed, also tax / taxed bought.
    Int header = discount + shipping;
    const bool taxOnTaxed = taxedBought != 0;
    if (!taxOnTaxed)
        header += tax;
    const Int plainNum = s + header, plainDen = s;
    const Int taxedNum = taxedBought * s + tax * s + header * taxedBought, taxedDen = taxedBought * s;
    std::vector<bare::Nearest> costs(count);
    std::vector<Int> landed(count);
    Int left = total * 1000;  // five-place units of money
    for (size_t i = 0; i < count; ++i) {
        const bool onTaxed = lines[i].taxable && taxOnTaxed;
        const Int num = onTaxed ? taxedNum : plainNum, den = onTaxed ? taxedDen : plainDen;
        costs[i] = bare::nearest(Int(cents[i]) * 1000 * num, den);
        landed[i] = bare::halfAway(Int(q[i]) * cents[i] * 100 * num, den);  // money's four places
        left -= Int(q[i]) * costs[i].whole;
    }
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&costs](size_t a, size_t b) { return costs[a].lost > costs[b].lost; });
    for (const size_t i : order) {
        if (costs[i].side == 0)
            continue;
        const Int moved = left - Int(q[i]) * costs[i].side;
        if (bare::magnitude(moved) < bare::magnitude(left)) {
            costs[i].whole += costs[i].side;
            left = moved;
        }
    }
    // The amounts: cut to cents, the cents left over to those that lost the most.
    std::vector<Int> cut(count), lost(count);
    Int centsLeft = total * 100;
    for (size_t i = 0; i < count; ++i) {
        cut[i] = landed[i] / 100 * 100;
        if (cut[i] > landed[i])
            cut[i] -= 100;
        lost[i] = landed[i] - cut[i];
        centsLeft -= cut[i];
    }
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&lost](size_t a, size_t b) { return lost[a] > lost[b]; });
    const Int units = centsLeft / 100, each = units / Int(count), rest = units - each * Int(count);
    for (size_t i = 0; i < count; ++i)
        cut[i] += each * 100;
    for (Int k = 0; k < bare::magnitude(rest); ++k) {
        const size_t index = rest > 0 ? order[size_t(k)] : order[count - 1 - size_t(k)];
        cut[index] += rest > 0 ? 100 : -100;
    }
    for (size_t i = 0; i < count; ++i) {
        lines[i].costs = double(costs[i].whole) / 100000;
        lines[i].amount = double(cut[i]) / 10000;
    }
}

enum class Pass { Engine, Bare };

// Seconds for one pass over copies of `source`, `runs` times.
double passSeconds(const std::vector<core::ReceiptLine> &source, int runs, Pass pass,
                   std::vector<core::ReceiptLine> &lines)
{
    const core::ReceiptHeaderInput header = receiptHeader();
    double seconds = 0;
    for (int i = 0; i < runs; ++i) {
        lines = source;
        const auto start = Clock::now();
        if (pass == Pass::Bare)
            bareRecalc(lines, header);
        else
            benchmark::DoNotOptimize(core::RecalcReceipt::run(lines, header));
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(lines.data());
    }
    return seconds;
}

void RecalcLines(benchmark::State &state)
{
    // The engine and the bare loop agree, line for line.
    std::vector<core::ReceiptLine> engine = receiptLines(kLines), bare = engine;
    core::RecalcReceipt::run(engine, receiptHeader());
    bareRecalc(bare, receiptHeader());
    for (size_t i = 0; i < engine.size(); ++i) {
        if (engine[i].costs != bare[i].costs) {
            state.SkipWithError("the engine's costs differ from the bare loop's");
            break;
        }
        if (engine[i].amount != bare[i].amount) {
            state.SkipWithError("the engine's amounts differ from the bare loop's");
            break;
        }
    }
    const std::vector<core::ReceiptLine> longSource = receiptLines(kLines), shortSource = receiptLines(500);
    std::vector<core::ReceiptLine> lines;
    lines.reserve(kLines);
    constexpr int kRounds = 20;
    double longLines = 0, shortLines = 0, bareLines = 0;
    for (auto _ : state) {
        // Interleaved, so that a change in the machine's load falls on all three.
        for (int round = 0; round < kRounds; ++round) {
            shortLines += passSeconds(shortSource, 10, Pass::Engine, lines);
            longLines += passSeconds(longSource, 1, Pass::Engine, lines);
            bareLines += passSeconds(longSource, 1, Pass::Bare, lines);
        }
    }
    const double perLine = 1e9 / (double(kLines) * kRounds * double(state.iterations()));
    state.counters["long_ns"] = longLines * perLine;
    state.counters["short_ns"] = shortLines * perLine;
    state.counters["bare_ns"] = bareLines * perLine;
    state.counters["per_line_ratio"] = longLines / shortLines;
    state.counters["bare_ratio"] = longLines / bareLines;
}
BENCHMARK(RecalcLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
