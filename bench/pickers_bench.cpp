// The item picker on the company (see bench/support/companysize.h) at
// full size and at a tenth, on SQLite and, when ./test.sh's server is named
// (TIZ_PG_HOST), on PostgreSQL, against the best hand-written queries:
// - ItemPickerFirstScreen: loaded and its first screen painted, against the
//   hand-written query's first rows (target 1.5 or less); then every row,
//   against the same query read whole, checked row for row;
// - ItemPickerPositions: positioned on a key given by its caller, against the
//   indexed look-up of that item's name (the name found is checked).

#include "lists/filter/filter.h"
#include "lists/frame/listframe.h"
#include "lists/pickers/customerlistn.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/listreading.h"
#include "support/queryresult.h"
#include "support/scaleyardsticks.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using bench::secondsSince;
using Company = bench::GeneratedCompany;

QString stockByHand()
{
    // Looks up the yardstick named "Stock" and appends an ordering by product key, so its rows
    // come back in a fixed order for the row-by-row check. If no yardstick has that name, an empty
    // QString is returned.
    for (const bench::ViewYardstick &view : bench::viewYardsticks())
        if (qstrcmp(view.name, "Stock") == 0)
            return QString::fromLatin1(view.handWritten) + QStringLiteral(" ORDER BY p.ProductKey");
    return {};
}

void readTheRest(const CustomerListN &picker)
{
    // Returns at once when rsList() is null. Otherwise it keeps processing events until
    // hasUnreadRows() turns false, so it ends only if reading moves forward during event
    // processing.
    while (picker.rsList() && picker.rsList()->hasUnreadRows())
        QApplication::processEvents();
}

void ItemPickerFirstScreen(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    // A company that cannot be opened skips this benchmark with the opener's own message.
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString handSql = stockByHand();
    Filter filter;
    double first = 0, rest = 0, handFirst = 0, handWhole = 0;
    std::size_t rows = 0;
    // Each iteration builds a new picker, so the first-screen time always includes loading.
    for (auto _ : state) {
        auto start = Clock::now();
        CustomerListN form;
        form.regim = "Product";
        form.pbParent = "Invoice";
        form.pbSelect = true;
        form.setConnection(connection);
        form.setFilter(&filter);
        if (!form.Form_Load())
            return state.SkipWithError("The picker did not load.");
        form.show();
        // Posted events are delivered and the form is repainted at once, so the timed span ends
        // with the first screen actually painted.
        QApplication::sendPostedEvents();
        form.repaint();
        first += secondsSince(start);
        start = Clock::now();
        // The remaining rows are timed apart into `rest`. "all_rows_ms" later adds them to the
        // first-screen time.
        readTheRest(form);
        rest += secondsSince(start);
        // The value returned is added as the yardstick for the first kFirstScreenRows rows.
        handFirst += bench::readFirstRows(*connection, handSql, lists::ListFrame::kFirstScreenRows);
        start = Clock::now();
        const bench::QueryResult theirs = bench::QueryResult::read(*connection, handSql);
        handWhole += secondsSince(start);
        // Every row the picker now holds is compared with the whole hand-written result. A
        // non-empty difference becomes the skip message.
        const QString difference = bench::differenceBetween(bench::rowsOf(*form.rsList()), theirs);
        if (!difference.isEmpty())
            return state.SkipWithError(difference.toStdString().c_str());
        // Only the last iteration's row count is reported.
        rows = theirs.rows.size();
    }
    const double runs = double(state.iterations());
    // Totals are averaged per iteration in milliseconds. For example, first = 0.3 s over 2 runs
    // gives 150 ms; with handFirst = 0.2 s the ratio is 0.3 / 0.2 = 1.5. A zero yardstick reports
    // a ratio of 0 instead of dividing.
    state.counters["first_screen_ms"] = first * 1000 / runs;
    state.counters["yardstick_first_ms"] = handFirst * 1000 / runs;
    state.counters["ratio_first"] = handFirst > 0 ? first / handFirst : 0;
    state.counters["all_rows_ms"] = (first + rest) * 1000 / runs;
    state.counters["yardstick_all_ms"] = handWhole * 1000 / runs;
    state.counters["ratio_all"] = handWhole > 0 ? (first + rest) / handWhole : 0;
    state.counters["rows"] = double(rows);
}

void ItemPickerPositions(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    Filter filter;
    CustomerListN form;
    form.regim = "Product";
    form.pbSelect = true;
    form.setConnection(connection);
    form.setFilter(&filter);
    // The picker is loaded and fully read once, outside the loop, so iterations time only the
    // repositioning.
    if (!form.Form_Load())
        return state.SkipWithError("The picker did not load.");
    readTheRest(form);
    const QString handSql = QStringLiteral("SELECT p.FullName FROM Product p WHERE p.ProductKey = ?");
    const std::vector<int> keys = bench::sampleItems(company.size, 20);
    double picker = 0, plain = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        // Keys are used in turn, wrapping around after the last one.
        const int key = keys[next++ % keys.size()];
        form.pbInvKey = key;
        auto start = Clock::now();
        // Only Form_Activate is timed on the picker's side; it positions on pbInvKey.
        form.Form_Activate();
        picker += secondsSince(start);
        start = Clock::now();
        const Value name = connection->scalar(handSql, { Value(key) });
        plain += secondsSince(start);
        // The picker's current FullName must match the indexed look-up, or the run is skipped.
        if (form.rsList()->value(QStringLiteral("FullName")).toText() != name.toText())
            return state.SkipWithError("The picker is not on the item asked for.");
    }
    bench::reportAgainstYardstick(state, picker, plain, 1, int(state.iterations()));
}

int registerAll()
{
    // Each engine gets both sizes, and the company label keeps the registered names apart.
    for (const db::Engine engine : bench::benchEngines()) {
        for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() }) {
            const Company company { engine, size };
            const std::string label = company.label().toStdString();
            benchmark::RegisterBenchmark(("ItemPickerFirstScreen/" + label).c_str(), ItemPickerFirstScreen, company)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
            benchmark::RegisterBenchmark(("ItemPickerPositions/" + label).c_str(), ItemPickerPositions, company)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        }
    }
    return 0;
}

// Initialising this namespace-scope constant runs registerAll during static initialisation, before
// the benchmarks are run.
const int registered = registerAll();

} // namespace
