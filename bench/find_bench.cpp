// The lists' Find over the item list's rows: each row's item name searched
// for from the first row, as a user finding item after item does. Counters:
// the time per row at 5,000 and at 40,000 rows and their ratio (target 2 or
// less), and the plain walk over every cell that Find replaces, per row, on
// forty rows of each list, whose found rows are checked against Find's.

#include "lists/engine/rowcommands.h"
#include "lists/engine/rowsearch.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;

db::Connection &company()
{
    return bench::BenchCompany::shared(QStringLiteral("find.ddb"), [](db::Connection &connection) {
        bench::addNumberedItems(connection, 40000);
    }).connection();
}

// The walk over every cell but the first that Find did row by row.
int walk(const db::Recordset &rows, const QString &search)
{
    const QString wanted = search.toUpper();
    for (int row = 0; row < rows.recordCount(); ++row)
        for (int column = 1; column < rows.fieldCount(); ++column)
            if (lists::findText(rows, row, column).toUpper().contains(wanted))
                return row;
    return -1;
}

struct Run
{
    double perRow = 0;      // seconds per row found through Find
    double walkPerRow = 0;  // seconds per row of the plain walk (sample)
    bool agrees = true;
};

Run findEveryRow(db::Connection &db, int count)
{
    db::Recordset rows;
    rows.open(db, QStringLiteral("SELECT * FROM Stock ORDER BY CustomerKey LIMIT %1").arg(count), {},
              db::LockType::BatchOptimistic);
    const int name = rows.fieldIndex(QStringLiteral("FullName"));
    QStringList names;
    for (int row = 0; row < rows.recordCount(); ++row)
        names << rows.valueAt(row, name).toText();
    Run run;
    const auto start = Clock::now();
    for (int row = 0; row < rows.recordCount(); ++row) {
        rows.moveLast();  // the search starts at the first row
        lists::RowCommands::findForward(rows, names[row]);
        benchmark::DoNotOptimize(rows.currentRow());
    }
    run.perRow = secondsSince(start) / rows.recordCount();

    // The plain walk on forty rows spread over the list, checked row for row.
    double walking = 0;
    int sampled = 0;
    for (int row = 0; row < rows.recordCount(); row += qMax(1, rows.recordCount() / 40)) {
        const auto walkStart = Clock::now();
        const int walked = walk(rows, names[row]);
        walking += secondsSince(walkStart);
        ++sampled;
        rows.moveLast();
        lists::RowCommands::findForward(rows, names[row]);
        run.agrees = run.agrees && walked == rows.currentRow();
    }
    run.walkPerRow = walking / sampled;
    return run;
}

void FindEveryRowFromTheFirst(benchmark::State &state)
{
    db::Connection &db = company();
    Run small, large;
    for (auto _ : state) {
        small = findEveryRow(db, 5000);
        large = findEveryRow(db, 40000);
    }
    state.counters["per_row_us_5k"] = small.perRow * 1e6;
    state.counters["per_row_us_40k"] = large.perRow * 1e6;
    state.counters["ratio"] = large.perRow / small.perRow;
    state.counters["walk_per_row_us_5k"] = small.walkPerRow * 1e6;
    state.counters["walk_per_row_us_40k"] = large.walkPerRow * 1e6;
    state.counters["agrees"] = small.agrees && large.agrees ? 1 : 0;
}
BENCHMARK(FindEveryRowFromTheFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
