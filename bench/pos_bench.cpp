// The point-of-sale screen at a shop of the size (see
// bench/support/companysize.h), on SQLite and, when ./test.sh's server is
// named (TIZ_PG_HOST), on PostgreSQL.
//
// FirstScreen: Form_Load of the screen (options, departments, the item list's
// first screen, an empty receipt) against the hand-written item query read
// into a rowset, whose first rows are checked against the screen's, row for
// row. Counters: screen_ms, yardstick_ms, ratio (target <= 1.5). The
// screen shows only the first rows at once: first_page_ms is the same query
// limited to them, checked the same way, and first_page_ratio = screen_ms /
// first_page_ms, what a shop waits for against the least it could.
//
// Scan: one bar-code scan (GetItem, AddItem, TotalSum) of items spread over
// the list of 100,000 items, against the same on a company of 1,000 items
// on the same engine, once the rest of the list is read and a first scan has
// indexed it.
// Counters: large_us, small_us, ratio (target <= 2).
//
// Save200: a receipt of 200 lines stored in its transaction against a bare
// loop of one prepared INSERT per row (header and lines) in one transaction;
// both are checked by reading the stored lines back. Counters: save_ms,
// bare_ms, ratio (target <= 3).

#include "core/connection/companysettings.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/receipt/posreceiptsave.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/grid/restofrowsreader.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using Company = bench::GeneratedCompany;

const QString kItemQuery = QStringLiteral("SELECT ProductKey, KeyCode, FullName, InvDescription, SalesPrice, ProductCode, "
                                          "ProdType, TaxInv FROM Product ORDER BY KeyCode, FullName");

void settle()
{
    Module1::gAmountDecimals = 2;
    Module1::gAmountFormat = QStringLiteral("#0.00");
    Module1::gPriceFormat = QStringLiteral("#0.00");
    ui::setApplicationTitle(QStringLiteral("bench"));
}

void FirstScreen(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    settle();
    double screen = 0, yardstick = 0, firstPage = 0;
    const QString firstPageQuery = kItemQuery + QStringLiteral(" LIMIT %1").arg(documents::PosItemList::kFirstRows);
    for (auto _ : state) {
        auto start = Clock::now();
        documents::frmPOS pos(*connection);
        const bool loaded = pos.Form_Load();
        screen += bench::secondsSince(start);
        start = Clock::now();
        db::Recordset rows;
        const bool read = rows.open(*connection, kItemQuery);
        yardstick += bench::secondsSince(start);
        start = Clock::now();
        db::Recordset page;
        const bool pageRead = page.open(*connection, firstPageQuery);
        firstPage += bench::secondsSince(start);
        if (!loaded || !read || !pageRead)
            return state.SkipWithError("the screen or the item query failed");
        db::Recordset &shown = pos.items().rows();
        const int checked = std::min(documents::PosItemList::kFirstRows, rows.recordCount());
        if (page.recordCount() != checked)
            return state.SkipWithError("the first page holds too few rows");
        for (int row = 0; row < checked; ++row)
            for (int column = 0; column < rows.fieldCount(); ++column)
                if (shown.valueAt(row, column).toText() != rows.valueAt(row, column).toText()
                    || page.valueAt(row, column).toText() != rows.valueAt(row, column).toText())
                    return state.SkipWithError("the screen's items differ from the item query's");
    }
    const double runs = double(state.iterations());
    state.counters["screen_ms"] = screen * 1000 / runs;
    state.counters["yardstick_ms"] = yardstick * 1000 / runs;
    state.counters["ratio"] = yardstick > 0 ? screen / yardstick : 0;
    state.counters["first_page_ms"] = firstPage * 1000 / runs;
    state.counters["first_page_ratio"] = firstPage > 0 ? screen / firstPage : 0;
}

// Mean seconds of one scan of `codes` in turn on a fresh receipt.
double scanSeconds(documents::frmPOS &pos, const QStringList &codes, benchmark::State &state)
{
    const auto start = Clock::now();
    for (const QString &code : codes) {
        std::int32_t key = 0;
        QString description;
        pos.GetItem(code, key, description);
        if (key <= 0) {
            state.SkipWithError("a scanned code was not found");
            return 0;
        }
        pos.AddItem(1, 0);
    }
    return bench::secondsSince(start) / double(codes.size());
}

QStringList spreadCodes(db::Connection &connection, int count)
{
    QStringList codes;
    db::Recordset rows;
    if (!rows.open(connection, QStringLiteral("SELECT ProductCode FROM Product WHERE ProductCode IS NOT NULL AND "
                                              "ProductCode <> '' ORDER BY ProductKey")))
        return codes;
    const int total = rows.recordCount();
    for (int i = 0; i < count && total > 0; ++i)
        codes << rows.valueAt(int((std::int64_t(i) * 7919) % total), 0).toText();
    return codes;
}

void smallShop(db::Connection &connection)
{
    bench::addNumberedItems(connection, 1000);
    connection.execute(QStringLiteral("UPDATE Product SET ProductCode = FullName"));
}

void Scan(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *large = bench::openGeneratedCompany(company, &problem);
    if (!large)
        return state.SkipWithError(problem.toStdString().c_str());
    settle();
    bench::BenchCompany &smallCompany = bench::BenchCompany::shared(company.engine, QStringLiteral("pos-small.ddb"), smallShop);
    if (!smallCompany.ready())
        return state.SkipWithError(smallCompany.problem().toStdString().c_str());
    db::Connection &small = smallCompany.connection();
    const QStringList largeCodes = spreadCodes(*large, 50), smallCodes = spreadCodes(small, 50);
    if (largeCodes.size() < 50 || smallCodes.size() < 50)
        return state.SkipWithError("too few items with bar codes");
    double largeTime = 0, smallTime = 0;
    for (auto _ : state) {
        documents::frmPOS onLarge(*large), onSmall(small);
        if (!onLarge.Form_Load() || !onSmall.Form_Load())
            return state.SkipWithError("the screen did not load");
        // The rest of the list is read, as it is while the cashier works,
        // and the first scan indexes it, once per opening; the scans after
        // it are what a cashier waits for.
        for (documents::frmPOS *pos : { &onLarge, &onSmall })
            while (pos->items().rows().hasUnreadRows())
                if (!pos->items().rows().readMore(grid::RestOfRowsReader::kRowsPerPass))
                    return state.SkipWithError("the item list could not be read");
        scanSeconds(onLarge, largeCodes.mid(0, 1), state);
        scanSeconds(onSmall, smallCodes.mid(0, 1), state);
        largeTime += scanSeconds(onLarge, largeCodes, state);
        smallTime += scanSeconds(onSmall, smallCodes, state);
    }
    const double runs = double(state.iterations());
    state.counters["large_us"] = largeTime * 1e6 / runs;
    state.counters["small_us"] = smallTime * 1e6 / runs;
    state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0;
}

std::vector<documents::PosLine> receiptLines(db::Connection &connection, int count)
{
    std::vector<documents::PosLine> lines;
    db::Recordset rows;
    if (!rows.open(connection, QStringLiteral("SELECT ProductKey, FullName, InvDescription, SalesPrice, ProdType "
                                              "FROM Product ORDER BY ProductKey")))
        return lines;
    for (int i = 0; i < count && i < rows.recordCount(); ++i) {
        const int row = int((std::int64_t(i) * 7919) % rows.recordCount());
        const double quantity = 1.0 + i % 3;
        const double price = rows.valueAt(row, 3).toDouble();
        lines.push_back({ std::int32_t(rows.valueAt(row, 0).toInteger()), rows.valueAt(row, 1).toText(),
                          rows.valueAt(row, 2).toText(), QStringLiteral("Y"), quantity, price,
                          std::int32_t(rows.valueAt(row, 4).toInteger()), quantity * price });
    }
    return lines;
}

// The hand-written store: the same header and lines, one prepared INSERT each.
bool bareStore(db::Connection &connection, const QString &number, const std::vector<documents::PosLine> &lines)
{
    db::Transaction transaction(connection);
    if (!connection.execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Date, KeyCode, Status, Total) "
                                           "VALUES (?, 0, ?, 'Bench', 0, 0)"),
                            { number, QDateTime::currentDateTime() }))
        return false;
    db::Statement insert = connection.prepare(QStringLiteral(
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
        "Extention, Warehouse, ItemType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const documents::PosLine &line : lines)
        if (!insert.exec({ number, line.productKey, line.fullName, line.description, line.taxable, line.quantity,
                           line.unitPrice, line.quantity * line.unitPrice, 1, line.itemType }))
            return false;
    return transaction.commit();
}

int storedLines(db::Connection &connection, const QString &number)
{
    return int(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = ?"), { number })
                   .toInteger());
}

void removeReceipt(db::Connection &connection, const QString &number)
{
    connection.execute(QStringLiteral("DELETE FROM InvoiceDetail WHERE InvNomer = ?"), { number });
    connection.execute(QStringLiteral("DELETE FROM Invoice WHERE InvNomer = ?"), { number });
}

void Save200(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    settle();
    const std::vector<documents::PosLine> lines = receiptLines(*connection, 200);
    if (lines.size() < 200)
        return state.SkipWithError("too few items");
    std::vector<documents::PosTotalsLine> totalsLines;
    for (const documents::PosLine &line : lines)
        totalsLines.push_back({ line.quantity, line.unitPrice, line.taxable });
    const documents::PosTotals totals = documents::posTotals(totalsLines, documents::PosTotalsRules {});
    documents::PosOptions options;
    options.Group = QStringLiteral("Bench");
    double save = 0, bare = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const std::optional<documents::PosSavedReceipt> saved = documents::PosReceiptSave(*connection).save(
            documents::PosReceiptHeader::from(options, QDateTime::currentDateTime()), totals, lines);
        save += bench::secondsSince(start);
        const QString bareNumber = QStringLiteral("BENCH-BARE");
        start = Clock::now();
        const bool stored = bareStore(*connection, bareNumber, lines);
        bare += bench::secondsSince(start);
        const bool whole = saved && stored && storedLines(*connection, saved->number) == 200
            && storedLines(*connection, bareNumber) == 200;
        if (saved)
            removeReceipt(*connection, saved->number);
        removeReceipt(*connection, bareNumber);
        if (!whole)
            return state.SkipWithError("a store failed or lost lines");
    }
    const double runs = double(state.iterations());
    state.counters["save_ms"] = save * 1000 / runs;
    state.counters["bare_ms"] = bare * 1000 / runs;
    state.counters["ratio"] = bare > 0 ? save / bare : 0;
}

int registerAll()
{
    for (const db::Engine engine : bench::benchEngines()) {
        const Company company { engine, CompanySize::full() };
        const std::string label = company.label().toStdString();
        benchmark::RegisterBenchmark(("FirstScreen/" + label).c_str(), FirstScreen, company)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Scan/" + label).c_str(), Scan, company)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Save200/" + label).c_str(), Save200, company)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return 0;
}

const int registered = registerAll();

} // namespace
