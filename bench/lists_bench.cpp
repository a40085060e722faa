// Printing a long list to PDF: per row, 10,000 rows against 1,000 rows
// (counter "ratio", target 1.2 or less). Docking and re-sorting the lists are
// measured on the generated company in docking_bench.

#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/print/listreport.h"
#include "lists/print/pagewriter.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;


// A company database with `items` items, made once.
bench::BenchCompany &itemCompany(int items)
{
    // Opens the shared company database kept under this file name; the lambda fills it with
    // `items` numbered items.
    return bench::BenchCompany::shared(QStringLiteral("bench.ddb"), [items](db::Connection &connection) {
        bench::addNumberedItems(connection, items);
    });
}

db::Connection &company(int items)
{
    return itemCompany(items).connection();
}

double printRows(db::Connection &db, int rows)
{
    db::Recordset list;
    // Takes the first `rows` rows in CustomerKey order, so the 1,000-row list is the start of the
    // 10,000-row one.
    list.open(db, QStringLiteral("SELECT * FROM Stock ORDER BY CustomerKey LIMIT %1").arg(rows));
    lists::ListReport report;
    report.title = "Products";
    report.columns = { { "FullName", "Item", 2800, false, {}, false },
        { "CompanyName", "Product Description", 3800, false, {}, false },
        { "On_Hand", "On Hand", 1400, true, "#0.####", true },
        { "SalesPrice", "Sales Price", 1600, true, "###,##0.00", true } };
    // The clock starts after the list is read, so only layout and PDF writing are timed.
    const auto start = Clock::now();
    print::PageDisplayList pages;
    print::FontMetricsMeasurer measurer;
    report.layout(list, measurer, pages);
    // Both list sizes write to the same PDF path, in the folder of the 100,000-item company.
    lists::PageWriter::toPdf(pages, itemCompany(100000).filePath("list.pdf"), "Products");
    return secondsSince(start);
}

void PrintPdfPerRow(benchmark::State &state)
{
    db::Connection &db = company(100000);
    double small = 0, large = 0;
    for (auto _ : state) {
        small += printRows(db, 1000);
        large += printRows(db, 10000);
    }
    // Seconds summed over iterations, turned into microseconds per row: e.g. 0.5 s over 2
    // iterations of 1,000 rows gives 0.5e6 / 1000 / 2 = 250 µs.
    state.counters["per_row_1000_us"] = small * 1e6 / 1000 / state.iterations();
    state.counters["per_row_10000_us"] = large * 1e6 / 10000 / state.iterations();
    // The iteration count cancels out: with large = 6 s and small = 0.5 s, 0.0006 / 0.0005 = 1.2,
    // the target's limit.
    state.counters["ratio"] = (large / 10000) / (small / 1000);
}
BENCHMARK(PrintPdfPerRow)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
