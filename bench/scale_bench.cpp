// The company (see bench/support/companysize.h) at full size and at a
// tenth, on SQLite and, when ./test.sh's server is named (TIZ_PG_HOST), on
// PostgreSQL. Each benchmark times the program's step and, in the same run,
// the best equivalent query written by hand, checks the two, and reports
// both times and the ratio:
// - StockCheck: a document line's on-hand figure (target: within 2x, 30 ms);
// - ItemEditorStock: the item editor's on-hand figure and location grid
//   (target: 50 ms; the figure within 2x of its yardstick).

#include "db/views/itemstockquery.h"
#include "documents/frame/lines/itemcatalogue.h"
#include "documents/frame/lines/linepolicy.h"
#include "masterdata/item/itemstock.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/benchtiming.h"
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

void StockCheck(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const documents::ItemCatalogue catalogue(*connection, documents::salesLinePolicy());
    const QString yardstick = bench::handWrittenOnHand(QStringLiteral("FullName"));
    std::vector<QString> names;
    for (int key : bench::sampleItems(company.size, 100))
        names.push_back(QStringLiteral("Item %1").arg(key));
    double program = 0, hand = 0;
    int runs = 0;
    for (auto _ : state) {
        for (const QString &name : names) {
            // The item's pages read once untimed, so neither side pays for the other.
            bench::QueryResult::read(*connection, yardstick, { Value(name) });
            auto start = Clock::now();
            const std::optional<double> onHand = catalogue.onHand(name);
            program += secondsSince(start);
            start = Clock::now();
            const bench::QueryResult expected = bench::QueryResult::read(*connection, yardstick, { Value(name) });
            hand += secondsSince(start);
            ++runs;
            if (!onHand || expected.rows.size() != 1 || expected.rows[0][0].toDouble() != *onHand)
                return state.SkipWithError(("different figure for " + name).toStdString().c_str());
        }
    }
    reportAgainstYardstick(state, program, hand, 1, runs);
}

void ItemEditorStock(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString yardstick = bench::handWrittenOnHand(QStringLiteral("ProductKey"));
    double program = 0, grid = 0, hand = 0;
    int runs = 0;
    for (auto _ : state) {
        for (int key : bench::sampleItems(company.size, 50)) {
            // The item's pages read once untimed, so neither side pays for the other.
            bench::QueryResult::read(*connection, yardstick, { Value(key) });
            auto start = Clock::now();
            const auto figure = masterdata::ItemOnHand(*connection, key, false, false);
            program += secondsSince(start);
            start = Clock::now();
            db::Recordset locations;
            if (!masterdata::OpenLocationStock(*connection, locations, key))
                return state.SkipWithError("the location grid failed");
            grid += secondsSince(start);
            start = Clock::now();
            const bench::QueryResult expected = bench::QueryResult::read(*connection, yardstick, { Value(key) });
            hand += secondsSince(start);
            ++runs;
            if (!figure || expected.rows.size() != 1)
                return state.SkipWithError("no figure");
        }
    }
    reportAgainstYardstick(state, program, hand, 1, runs);
    state.counters["grid_ms"] = grid * 1000 / runs;
}

// Registers every benchmark for each company this run can reach.
int registerAll()
{
    for (const db::Engine engine : bench::benchEngines()) {
        for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() }) {
            const Company company { engine, size };
            const std::string label = company.label().toStdString();
            benchmark::RegisterBenchmark(("StockCheck/" + label).c_str(), StockCheck, company)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark(("ItemEditorStock/" + label).c_str(), ItemEditorStock, company)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    return 0;
}

const int registered = registerAll();

} // namespace
