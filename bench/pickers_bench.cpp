// The item picker over 100,000 items against the plain work it stands on
// (counter "ratio", target 1.5 or less):
// - loaded and its first screen painted, against reading the rows into a
//   rowset;
// - positioned on a key given by its caller, against the same indexed
//   query on the engine.

#include "db/databasebuilder.h"
#include "lists/filter/filter.h"
#include "lists/pickers/customerlistn.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace tiz;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

db::Connection &company(int items)
{
    static db::Connection connection;
    if (connection.isOpen())
        return connection;
    ApplicationFolder::setPath(folder().path());
    connection.open(db::ConnectionParameters::sqliteFile(folder().filePath("bench.ddb"), true));
    schema::DatabaseBuilder(connection).build();
    db::Transaction transaction(connection);
    db::Statement insert = connection.prepare("INSERT INTO Product (ProductName, FullName, "
                                              "ProductCode, InvDescription, SalesPrice, YourCost, "
                                              "KeyCode, ProdType) VALUES (?, ?, ?, ?, ?, ?, ?, 2)");
    for (int i = 1; i <= items; ++i) {
        const QString code = QStringLiteral("IT%1").arg(i, 7, 10, QLatin1Char('0'));
        insert.exec({ Value(code), Value(code), Value(code),
            Value(QStringLiteral("Item number %1").arg(i)), Value(i * 0.25), Value(i * 0.2),
            Value(QStringLiteral("Dept %1").arg(i % 20)) });
    }
    transaction.commit();
    return connection;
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
