// Saving a group with 500 components (the item row, the cycle check and the
// component rows in one transaction) against inserting the same 500 rows
// with one prepared statement in one transaction. Counter "ratio": the save
// over the bare inserts, measured in the same run.

#include "db/databasebuilder.h"
#include "masterdata/item/componentline.h"
#include "masterdata/item/itempicture.h"
#include "masterdata/item/itemrecord.h"
#include "masterdata/item/itemsaver.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include "support/benchtiming.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

// Builds a fresh SQLite file database, then each iteration fills a new item, times ItemSaver::save
// with the same 500 component lines, and times bareInserts writing 500 rows under its own group
// number. Both times accumulate over all iterations, so the ratio compares total save time with
// total insert time. Item setup before the clock starts stays out of both figures.
constexpr int kComponents = 500;
using bench::Clock;
using bench::secondsSince;

// Wraps all 500 executions of one prepared statement in a single transaction, and the commit falls
// inside the timed span.
void bareInserts(db::Connection &connection, int group)
{
    db::Transaction transaction(connection);
    db::Statement insert =
        connection.prepare(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, ?)"));
    for (int i = 0; i < kComponents; ++i)
        insert.exec({Value(group), Value(i + 1), Value(1.0)});
    transaction.commit();
}

void BM_SaveItemWith500Components(benchmark::State &state)
{
    QTemporaryDir folder;
    db::Connection connection;
    connection.open(db::ConnectionParameters::sqliteFile(folder.filePath(QStringLiteral("bench.db")), true));
    schema::DatabaseBuilder builder(connection);
    if (!builder.createTables()) {
        state.SkipWithError("no database");
        return;
    }
    QList<masterdata::ComponentLine> lines;
    for (int i = 0; i < kComponents; ++i)
        lines << masterdata::ComponentLine{i + 1, 1};
    double saving = 0;
    double bare = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        masterdata::ItemRecord item(connection);
        masterdata::ItemPicture picture(connection);
        item.open(-1, true);
        picture.load(-1, true);
        // Uses the round number to give each iteration's item its own name: Kit1, Kit2, and so on.
        item.setValue(QStringLiteral("ProductName"), QStringLiteral("Kit%1").arg(round));
        item.setValue(QStringLiteral("FullName"), QStringLiteral("Kit%1").arg(round));
        item.setValue(QStringLiteral("ProdType"), 12);
        // Starts the clock before the saver is built, so its construction counts toward the save
        // time.
        Clock::time_point start = Clock::now();
        masterdata::ItemSaver saver(connection);
        // On a failed save, the benchmark is marked skipped, but the iteration still runs on and
        // its time is still added.
        if (!saver.save(item, picture, lines))
            state.SkipWithError("save failed");
        saving += secondsSince(start);
        start = Clock::now();
        // Round r writes group -r, so every round uses a different group number.
        bareInserts(connection, -round);
        bare += secondsSince(start);
    }
    // With no measured insert time the ratio is 0 instead of a division by zero.
    state.counters["ratio"] = bare > 0 ? saving / bare : 0;
}
BENCHMARK(BM_SaveItemWith500Components)->Unit(benchmark::kMillisecond);

}  // namespace
