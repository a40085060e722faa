// The company (see bench/support/companysize.h) at full size and at a
// tenth, on SQLite and, when ./test.sh's server is named (TIZ_PG_HOST), on
// PostgreSQL; its figures are printed in the context. Each benchmark times the
// program's query and, in the same run, the best equivalent query written by
// hand, checks the two row for row, and reports both times, the ratio and the
// row count:
// - ItemStock: one item's stock figures as the program reads them
//   (target: within 2x);
// - View/<name>: every row of a view a list or editor reads (target: 1.3x),
//   and at full size its time against the tenth's (target: 11x or less);
// - StockCheckBefore: the figure as it was read before, through the whole
//   Stock view (one item, for the record).

#include "db/views/itemstockquery.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/benchtiming.h"
#include "support/cputime.h"
#include "support/benchcompanies.h"
#include "support/queryresult.h"
#include "support/scaleyardsticks.h"

#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using bench::secondsSince;

using Company = bench::GeneratedCompany;

using bench::reportAgainstYardstick;

// One item's figures through the program's per-item query.
// The same in CPU time (meaningful for SQLite only: the server's work is not in it).
void reportCpu(benchmark::State &state, double program, double yardstick, int runs)
{
    state.counters["program_cpu_ms"] = program * 1000 / runs;
    state.counters["yardstick_cpu_ms"] = yardstick * 1000 / runs;
    state.counters["cpu_ratio"] = yardstick > 0 ? program / yardstick : 0;
}

void ItemStock(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString programSql = QStringLiteral("SELECT On_Hand FROM (%1) Stock")
                                   .arg(ModuleSQL::ItemStockQuery(company.engine, QStringLiteral("ProductKey")));
    const QString yardstick = bench::handWrittenOnHand(QStringLiteral("ProductKey"));
    double program = 0, hand = 0;
    int runs = 0;
    for (auto _ : state) {
        for (int key : bench::sampleItems(company.size, 200)) {
            // The item's pages read once untimed, so neither side pays for the other.
            bench::QueryResult::read(*connection, yardstick, { Value(key) });
            auto start = Clock::now();
            const bench::QueryResult ours = bench::QueryResult::read(*connection, programSql, { Value(key) });
            program += secondsSince(start);
            start = Clock::now();
            const bench::QueryResult theirs = bench::QueryResult::read(*connection, yardstick, { Value(key) });
            hand += secondsSince(start);
            ++runs;
            const QString difference = bench::differenceBetween(ours, theirs);
            if (!difference.isEmpty())
                return state.SkipWithError(difference.toStdString().c_str());
        }
    }
    reportAgainstYardstick(state, program, hand, 1, runs);
}

// The program's view and the yardstick, each read whole, in turn.
void View(benchmark::State &state, Company company, bench::ViewYardstick view)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString programSql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(view.name));
    const QString handSql = view.handWrittenFor(company.engine);
    // Each read once untimed: the connection's first statements (the
    // server's catalogue, the pages read from disk) are no side's cost.
    bench::QueryResult::read(*connection, programSql);
    bench::QueryResult::read(*connection, handSql);
    double program = 0, hand = 0, programCpu = 0, handCpu = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        double cpu = bench::processCpuSeconds();
        bench::QueryResult ours = bench::QueryResult::read(*connection, programSql);
        program += secondsSince(start);
        programCpu += bench::processCpuSeconds() - cpu;
        start = Clock::now();
        cpu = bench::processCpuSeconds();
        bench::QueryResult theirs = bench::QueryResult::read(*connection, handSql);
        hand += secondsSince(start);
        handCpu += bench::processCpuSeconds() - cpu;
        ours.sortByLeadingColumns();
        theirs.sortByLeadingColumns();
        const QString difference = bench::differenceBetween(ours, theirs);
        if (!difference.isEmpty())
            return state.SkipWithError((QLatin1String(view.name) + QStringLiteral(": ") + difference).toStdString().c_str());
        rows = ours.rows.size();
    }
    reportAgainstYardstick(state, program, hand, rows, int(state.iterations()));
    reportCpu(state, programCpu, handCpu, int(state.iterations()));
}

// Every row of a view read as a list reads it (the program's rowset, rows
// held packed); the row count. A failed read is no row count.
int readAsList(db::Connection &connection, const QString &sql)
{
    db::Recordset rows;
    return rows.open(connection, sql) ? rows.recordCount() : -1;
}

// The view at full size against the tenth (linear: 10x the data, at most 11x
// the time), each read as a list reads it: holding the rows as plain values
// measured the memory allocator's growth more than the view's.
void ViewGrowth(benchmark::State &state, db::Engine engine, const char *name)
{
    QString problem;
    db::Connection *full = bench::openGeneratedCompany({ engine, CompanySize::full() }, &problem);
    db::Connection *tenth = full ? bench::openGeneratedCompany({ engine, CompanySize::tenth() }, &problem) : nullptr;
    if (!tenth)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(name));
    // Read once untimed on each, as in View.
    const int fullRows = readAsList(*full, sql);
    const int tenthRows = readAsList(*tenth, sql);
    if (fullRows < 0 || tenthRows < 0)
        return state.SkipWithError((QLatin1String(name) + QStringLiteral(" cannot be read.")).toStdString().c_str());
    double large = 0, small = 0, largeCpu = 0, smallCpu = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        double cpu = bench::processCpuSeconds();
        benchmark::DoNotOptimize(readAsList(*full, sql));
        large += secondsSince(start);
        largeCpu += bench::processCpuSeconds() - cpu;
        start = Clock::now();
        cpu = bench::processCpuSeconds();
        benchmark::DoNotOptimize(readAsList(*tenth, sql));
        small += secondsSince(start);
        smallCpu += bench::processCpuSeconds() - cpu;
    }
    state.counters["full_rows"] = fullRows;
    state.counters["tenth_rows"] = tenthRows;
    state.counters["growth_cpu"] = smallCpu > 0 ? largeCpu / smallCpu : 0;
    state.counters["full_ms"] = large * 1000 / state.iterations();
    state.counters["tenth_ms"] = small * 1000 / state.iterations();
    state.counters["growth"] = large / small;
}

// The figure as the line used to read it: the whole Stock view filtered.
void StockCheckBefore(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString yardstick = bench::handWrittenOnHand(QStringLiteral("FullName"));
    const Value name(QStringLiteral("Item %1").arg(bench::sampleItems(company.size, 1).front()));
    double program = 0, hand = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bench::QueryResult before = bench::QueryResult::read(
            *connection, QStringLiteral("SELECT On_Hand FROM Stock WHERE FullName = ?"), { name });
        program += secondsSince(start);
        start = Clock::now();
        const bench::QueryResult expected = bench::QueryResult::read(*connection, yardstick, { name });
        hand += secondsSince(start);
        const QString difference = bench::differenceBetween(before, expected);
        if (!difference.isEmpty())
            return state.SkipWithError(difference.toStdString().c_str());
    }
    reportAgainstYardstick(state, program, hand, 1, int(state.iterations()));
}

// Registers every benchmark for each company this run can reach.
int registerAll()
{
    benchmark::AddCustomContext("company full", CompanySize::full().figures().toStdString());
    benchmark::AddCustomContext("company tenth", CompanySize::tenth().figures().toStdString());
    for (const db::Engine engine : bench::benchEngines()) {
        for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() }) {
            const Company company { engine, size };
            const std::string label = company.label().toStdString();
            benchmark::RegisterBenchmark(("ItemStock/" + label).c_str(), ItemStock, company)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            for (const bench::ViewYardstick &view : bench::viewYardsticks())
                benchmark::RegisterBenchmark(("View/" + label + "/" + view.name).c_str(), View, company, view)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(3);
            if (!qEnvironmentVariable("TIZ_BENCH_BEFORE").isEmpty())
                benchmark::RegisterBenchmark(("StockCheckBefore/" + label).c_str(), StockCheckBefore, company)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
        }
        const std::string engineName = engine == db::Engine::Postgres ? "pg" : "sqlite";
        for (const bench::ViewYardstick &view : bench::viewYardsticks())
            benchmark::RegisterBenchmark(("ViewGrowth/" + engineName + "/" + view.name).c_str(), ViewGrowth,
                engine, view.name)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return 0;
}

const int registered = registerAll();

} // namespace
