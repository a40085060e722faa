// The item picker over 100,000 items against the plain work it stands on
// (counter "ratio", target 1.5 or less):
// - loaded and its first screen painted, against reading the rows into a
//   rowset;
// - positioned on a key given by its caller, against the same indexed
//   query on the engine.

#include "lists/filter/filter.h"
#include "lists/pickers/customerlistn.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;


db::Connection &company(int items)
{
    return bench::BenchCompany::shared(QStringLiteral("bench.ddb"), [items](db::Connection &connection) {
        bench::addNumberedItems(connection, items);
    }).connection();
}

void ItemPickerFirstScreen(benchmark::State &state)
{
    db::Connection &db = company(100000);
    Filter filter;
    double picker = 0, plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            CustomerListN form;
            form.regim = "Product";
            form.pbParent = "Invoice";
            form.pbSelect = true;
            form.setConnection(&db);
            form.setFilter(&filter);
            form.Form_Load();
            form.show();
            QApplication::processEvents();
            picker += secondsSince(start);
        }
        start = Clock::now();
        db::Recordset rows;
        rows.open(db, "SELECT * FROM Stock ORDER BY CustomerKey", {}, db::LockType::BatchOptimistic);
        benchmark::DoNotOptimize(rows.recordCount());
        plain += secondsSince(start);
    }
    state.counters["picker_ms"] = picker * 1000 / state.iterations();
    state.counters["rowset_ms"] = plain * 1000 / state.iterations();
    state.counters["ratio"] = picker / plain;
}
BENCHMARK(ItemPickerFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void ItemPickerPositions(benchmark::State &state)
{
    db::Connection &db = company(100000);
    Filter filter;
    CustomerListN form;
    form.regim = "Product";
    form.pbSelect = true;
    form.setConnection(&db);
    form.setFilter(&filter);
    form.Form_Load();
    double picker = 0, plain = 0;
    int key = 99000;
    for (auto _ : state) {
        form.pbInvKey = key;
        auto start = Clock::now();
        form.Form_Activate();
        picker += secondsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(
            db.scalar("SELECT FullName FROM Stock WHERE CustomerKey = ?", { Value(key) }));
        plain += secondsSince(start);
        key -= 997;
    }
    state.counters["picker_ms"] = picker * 1000 / state.iterations();
    state.counters["query_ms"] = plain * 1000 / state.iterations();
    state.counters["ratio"] = picker / plain;
}
BENCHMARK(ItemPickerPositions)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
