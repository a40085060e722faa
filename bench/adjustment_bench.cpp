// The inventory adjustment on SQLite and, when ./test.sh's server is named
// (TIZ_PG_HOST), on PostgreSQL, over 10,000 inventory parts with
// 200,000 receipt rows and 800,000 sold lines at three locations (some of
// them voided, work-order components and transfers), each figure a ratio
// taken in one run:
// - ItemListAllLocations / ItemListOneLocation: the count's item list read
//   again (LoadItemList and the rows after the first screen: query, rows,
//   differences) against a hand-written query of the same figures, read
//   row by row (the stock view's shape: the
//   per-item sums left-joined to the items; for one location the stock
//   list's rules with the item's flags joined in). Every row's item and on
//   hand are checked against the hand-written query's. Counters: list_ms,
//   yardstick_ms, ratio (target <= 2).
// - Recalc: RecalcAdjustment over 10,000 counted rows and over 1,000 (one
//   department), each after every count changed. Counters: us_per_row_10k,
//   us_per_row_1k, ratio (target <= 1.2).
// - SaveDifferences: "&Save" of a count with 10,000 differences against a
//   bare loop of one prepared INSERT per row in one transaction, the stored
//   rows checked against the bare ones row for row. Counters: save_ms,
//   bare_ms, ratio (target <= 2). SaveDifferencesRoundTrips/pg: the same
//   through the latency proxy at 1 ms, also counting the save's
//   round_trips.

#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/db/connection.h"
#include "platform/db/rows/storedplaces.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"
#include "support/latencyproxy.h"

#include <QComboBox>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
constexpr int kItems = 10000;
constexpr int kReceiptRows = 200000;
constexpr int kSoldLines = 800000;
constexpr int kLocation = 2;

// Items IT0000001…; one in ten in department "Small". Rows spread over the
// locations 1 to 3; one receipt row in twenty and one sold line in
// twenty-five voided; work orders (TxnType 2) and a transfer (3) among the
// sold lines, and transfer arrivals among the receipt rows.
void fillCompany(db::Connection &connection)
{
    bench::addNumberedItems(connection, kItems);
    connection.execute("UPDATE Product SET KeyCode = 'Small' WHERE ProductKey % 10 = 0");
    connection.execute("INSERT INTO Warehouse (PKey, FullName) VALUES (2, 'North'), (3, 'South')");
    connection.execute("INSERT INTO Invoice (InvKey, InvNomer, TxnType) VALUES (900001, 'W1', 2), (900002, 'T1', 3)");
    connection.execute(bench::numbersUpTo(connection, kReceiptRows - 1)
                       + QStringLiteral(
                           "INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Warehouse, Status, "
                           "Transfer) SELECT 'R' || (k / 10), k % %1 + 1, 1 + k % 5, 1.5, 1 + k % 3, "
                           "CASE WHEN k % 20 = 0 THEN 2 ELSE 0 END, CASE WHEN k % 50 = 1 THEN 900002 ELSE 0 END FROM n")
                             .arg(kItems));
    connection.execute(bench::numbersUpTo(connection, kSoldLines - 1)
                       + QStringLiteral(
                           "INSERT INTO InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Warehouse, Status) "
                           "SELECT CASE k % 100 WHEN 7 THEN 'W1' WHEN 8 THEN 'T1' ELSE 'I' || (k / 10) END, "
                           "CASE WHEN k % 100 IN (7, 8) THEN -3 ELSE k / 10 + 1 END, k % %1 + 1, 1 + k % 3, "
                           "1 + k % 3, CASE WHEN k % 25 = 0 THEN 2 ELSE 0 END FROM n")
                             .arg(kItems));
    connection.execute("ANALYZE");
}

// The run's company on `engine`; null, the benchmark skipped, when it cannot be had.
db::Connection *company(db::Engine engine, benchmark::State &state)
{
    bench::BenchCompany &shared = bench::BenchCompany::shared(engine, QStringLiteral("adjustment.ddb"), fillCompany);
    if (shared.ready())
        return &shared.connection();
    state.SkipWithError(shared.problem().toStdString().c_str());
    return nullptr;
}

std::unique_ptr<documents::frmAdjust> openCount(db::Connection &connection)
{
    auto window = std::make_unique<documents::frmAdjust>(connection);
    window->pbNew = true;
    window->Form_Load();
    return window;
}

void chooseQuietly(QComboBox *combo, int index)
{
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    combo->blockSignals(blocked);
}

const char *const kAllLocationsYardstick =
    "SELECT p.ProductKey, (CASE WHEN p.NonStock = 0 THEN COALESCE(r.s, 0) ELSE 0 END) - "
    "(CASE WHEN p.NonDepleting = 0 THEN COALESCE(o.s, 0) ELSE 0 END), p.FullName, p.InvDescription, p.Adjust, "
    "p.YourCost, p.ProdType FROM Product p "
    "LEFT JOIN (SELECT ProductKey, SUM(ToDayReceiv) AS s FROM ReceiverDetail WHERE (Status < 2 OR Status IS NULL) "
    "AND Transfer = 0 GROUP BY ProductKey) r ON r.ProductKey = p.ProductKey "
    "LEFT JOIN (SELECT ProductKey, SUM(Quantity) AS s FROM InvoiceDetail WHERE (Status < 2 OR Status IS NULL) "
    "AND (InvKey >= 0 OR InvNomer IN (SELECT InvNomer FROM Invoice WHERE TxnType = 2)) GROUP BY ProductKey) o "
    "ON o.ProductKey = p.ProductKey WHERE p.ProdType = 2 ORDER BY p.FullName";

// Transfer arrivals and departures other than work-order lines count
// whatever the item's flags, so each side is summed in two parts in one pass;
// the few work-order numbers are joined once instead of looked up per line.
const char *const kOneLocationYardstick =
    "SELECT p.ProductKey, COALESCE(r.moved, 0) + (CASE WHEN p.NonStock = 0 THEN COALESCE(r.own, 0) ELSE 0 END) - "
    "COALESCE(o.moved, 0) - (CASE WHEN p.NonDepleting = 0 THEN COALESCE(o.own, 0) ELSE 0 END), p.FullName, "
    "p.InvDescription, p.Adjust, p.YourCost, p.ProdType FROM Product p "
    "LEFT JOIN (SELECT ProductKey, SUM(CASE WHEN Transfer > 0 THEN ToDayReceiv ELSE 0 END) AS moved, "
    "SUM(CASE WHEN Transfer > 0 THEN 0 ELSE ToDayReceiv END) AS own FROM ReceiverDetail WHERE Warehouse = ? "
    "AND (Status < 2 OR Status IS NULL) GROUP BY ProductKey) r ON r.ProductKey = p.ProductKey "
    "LEFT JOIN (SELECT d.ProductKey, SUM(CASE WHEN d.InvKey < 0 AND w.InvNomer IS NULL THEN d.Quantity ELSE 0 END) "
    "AS moved, SUM(CASE WHEN d.InvKey < 0 AND w.InvNomer IS NULL THEN 0 ELSE d.Quantity END) AS own "
    "FROM InvoiceDetail d LEFT JOIN (SELECT DISTINCT InvNomer FROM Invoice WHERE TxnType = 2) w "
    "ON w.InvNomer = d.InvNomer WHERE d.Warehouse = ? AND (d.Status < 2 OR d.Status IS NULL) "
    "GROUP BY d.ProductKey) o ON o.ProductKey = p.ProductKey "
    "WHERE p.ProdType = 2 ORDER BY p.FullName";

struct ListedItem
{
    std::int64_t key;
    double onHand;
};

std::vector<ListedItem> readYardstick(db::Statement &query, const QList<Value> &values)
{
    std::vector<ListedItem> rows;
    query.exec(values);
    std::vector<Value> row;
    while (query.next()) {
        query.readRow(row);
        rows.push_back({ row[0].toInteger(), row[1].toDouble() });
    }
    return rows;
}

bool sameRows(const documents::frmAdjust &window, const std::vector<ListedItem> &expected)
{
    const db::Recordset &rows = window.rsD;
    if (rows.recordCount() != int(expected.size()))
        return false;
    const int key = rows.fieldIndex("ProductKey"), onHand = rows.fieldIndex("On_Hand");
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.valueAt(row, key).toInteger() != expected[size_t(row)].key
            || std::abs(rows.valueAt(row, onHand).toDouble() - expected[size_t(row)].onHand) > 1e-9)
            return false;
    return true;
}

void itemList(benchmark::State &state, db::Engine engine, int location)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    db::Connection &db = *connection;
    auto window = openCount(db);
    chooseQuietly(window->cmbWarehouse, window->cmbWarehouse->findData(location));
    db::Statement yardstick = db.prepare(QString::fromLatin1(location > 0 ? kOneLocationYardstick
                                                                          : kAllLocationsYardstick));
    const QList<Value> values = location > 0 ? QList<Value> { location, location } : QList<Value> {};
    double list = 0, hand = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The first screen, then the rest as the shown window reads them.
        if (!window->LoadItemList() || !window->readAllItems())
            state.SkipWithError("the item list could not be read");
        list += secondsSince(start);
        start = Clock::now();
        const std::vector<ListedItem> expected = readYardstick(yardstick, values);
        hand += secondsSince(start);
        if (expected.size() != size_t(kItems) || !sameRows(*window, expected))
            state.SkipWithError("the item list differs from the hand-written query's");
    }
    const double n = double(state.iterations());
    state.counters["list_ms"] = list * 1000 / n;
    state.counters["yardstick_ms"] = hand * 1000 / n;
    state.counters["ratio"] = list / hand;
}

void ItemListAllLocations(benchmark::State &state, db::Engine engine)
{
    itemList(state, engine, 0);
}

void ItemListOneLocation(benchmark::State &state, db::Engine engine)
{
    itemList(state, engine, kLocation);
}

// Every row gets a new count, then the differences are timed.
double timedRecalc(documents::frmAdjust &window, int round)
{
    db::Recordset &rows = window.rsD;
    const int counted = rows.fieldIndex("NewQuantity");
    for (int row = 0; row < rows.recordCount(); ++row)
        rows.setValueAt(row, counted, QString::number((row + round) % 7));
    const auto start = Clock::now();
    window.RecalcAdjustment();
    return secondsSince(start);
}

void Recalc(benchmark::State &state, db::Engine engine)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    db::Connection &db = *connection;
    auto large = openCount(db);
    auto small = openCount(db);
    chooseQuietly(small->cmbDepartment, small->cmbDepartment->findText(QStringLiteral("Small")));
    small->LoadItemList();
    if (large->rsD.recordCount() != kItems || small->rsD.recordCount() != kItems / 10)
        state.SkipWithError("the lists are not of 10,000 and 1,000 rows");
    double largeTime = 0, smallTime = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        largeTime += timedRecalc(*large, round);
        smallTime += timedRecalc(*small, round);
        // Counted (row + round) % 7 of on hand: the value follows from the rows.
        const double difference = large->rsD.valueAt(0, large->rsD.fieldIndex("Difference")).toDouble();
        const double expected = double((0 + round) % 7) - large->rsD.valueAt(0, large->rsD.fieldIndex("On_Hand")).toDouble();
        if (std::abs(difference - expected) > 1e-9)
            state.SkipWithError("a difference is not counted minus on hand");
    }
    const double n = double(state.iterations());
    const double perLarge = largeTime * 1e6 / n / kItems;
    const double perSmall = smallTime * 1e6 / n / (kItems / 10);
    state.counters["us_per_row_10k"] = perLarge;
    state.counters["us_per_row_1k"] = perSmall;
    state.counters["ratio"] = perLarge / perSmall;
}

const char *const kRowColumns = "ReceiverNomer, ProductKey, ProductCode, Description, Taxable, ToDayReceiv, ReceivPrice, "
                                "UnitPrice, Costs, Quantity, Received, POrdKey, POrdDetKey, Extention, ItemType, "
                                "Warehouse, Customer";

// The stored rows under a number, without the number, in key order.
std::vector<std::vector<Value>> rowsUnder(db::Connection &db, const QString &number)
{
    db::Statement rows = db.prepare(QStringLiteral("SELECT %1 FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey")
                                        .arg(QLatin1String(kRowColumns)));
    rows.exec({ number });
    std::vector<std::vector<Value>> result;
    std::vector<Value> row;
    while (rows.next()) {
        rows.readRow(row);
        result.emplace_back(row.begin() + 1, row.end());
    }
    return result;
}

double bareInserts(db::Connection &db, const std::vector<std::vector<Value>> &rows)
{
    const auto start = Clock::now();
    db::Transaction transaction(db);
    db::Statement insert = db.prepare(QStringLiteral("INSERT INTO ReceiverDetail (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                     "?, ?, ?, ?, ?, ?, ?, ?)")
                                          .arg(QLatin1String(kRowColumns)));
    // Each number bound at the places its column keeps, as every writer of
    // rows binds it (a cost keeps more places than money).
    const QStringList columns = QString::fromLatin1(kRowColumns).split(QStringLiteral(", ")).mid(1);
    for (const std::vector<Value> &row : rows) {
        QList<Value> values { QStringLiteral("BARE") };
        for (std::size_t at = 0; at < row.size(); ++at)
            values << db::StoredPlaces::bound(QStringLiteral("ReceiverDetail"), columns.value(qsizetype(at)), row[at]);
        insert.exec(values);
    }
    transaction.commit();
    return secondsSince(start);
}

// Saves a count of 10,000 differences through `db` once an iteration, the
// stored rows then written again by the bare loop; `trips`, when given,
// counts the exchanges of the save alone.
void saveAgainstBare(benchmark::State &state, db::Connection &db, const bench::LatencyProxy *proxy)
{
    double save = 0, bare = 0;
    long long trips = 0;
    for (auto _ : state) {
        auto window = openCount(db);
        db::Recordset &rows = window->rsD;
        const int counted = rows.fieldIndex("NewQuantity"), onHand = rows.fieldIndex("On_Hand");
        for (int row = 0; row < rows.recordCount(); ++row)
            rows.setValueAt(row, counted, QString::number(rows.valueAt(row, onHand).toDouble() + 1 + row % 3));
        window->RecalcAdjustment();
        window->SetChanged(true);
        const long long tripsBefore = proxy ? proxy->turns() : 0;
        auto start = Clock::now();
        if (!window->cmdUpdate_Click())
            state.SkipWithError("the adjustment was not saved");
        save += secondsSince(start);
        if (proxy)
            trips += proxy->turns() - tripsBefore;
        const QString number = window->pbReceiverNomer;
        const std::vector<std::vector<Value>> stored = rowsUnder(db, number);
        if (stored.size() != size_t(kItems))
            state.SkipWithError("the adjustment did not store 10,000 rows");
        db.execute("DELETE FROM ReceiverDetail WHERE ReceiverNomer = ?", { number });
        db.execute("DELETE FROM Receiver WHERE ReceiverNomer = ?", { number });
        bare += bareInserts(db, stored);
        if (rowsUnder(db, QStringLiteral("BARE")) != stored)
            state.SkipWithError("the bare rows differ from the stored ones");
        db.execute("DELETE FROM ReceiverDetail WHERE ReceiverNomer = 'BARE'");
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = save * 1000 / n;
    state.counters["bare_ms"] = bare * 1000 / n;
    state.counters["ratio"] = save / bare;
    if (proxy)
        state.counters["round_trips"] = double(trips) / n;
}

void SaveDifferences(benchmark::State &state, db::Engine engine)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    saveAgainstBare(state, *connection, nullptr);
}

// The same save and bare loop on PostgreSQL through the latency proxy at
// 1 ms, counting the save's round trips.
void SaveDifferencesRoundTrips(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    db::Connection *connection = company(db::Engine::Postgres, state);
    if (!connection)
        return;
    bench::LatencyProxy proxy(qEnvironmentVariable("TIZ_PG_HOST"), qEnvironmentVariableIntValue("TIZ_PG_PORT"));
    db::Connection proxied;
    if (!proxy.isListening()
        || !proxied.open(db::ConnectionParameters::postgres(
            QStringLiteral("127.0.0.1"), proxy.port(),
            connection->scalar(QStringLiteral("SELECT current_database()")).toText(),
            qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD"))))
        return state.SkipWithError("the proxy could not be reached");
    proxy.setDelay(std::chrono::milliseconds(1));
    saveAgainstBare(state, proxied, &proxy);
    proxy.setDelay(std::chrono::milliseconds(0));
}

int registerAdjustmentBenchmarks()
{
    for (const db::Engine engine : bench::benchEngines()) {
        const std::string label = "/" + bench::engineLabel(engine);
        benchmark::RegisterBenchmark(("ItemListAllLocations" + label).c_str(), ItemListAllLocations, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("ItemListOneLocation" + label).c_str(), ItemListOneLocation, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("Recalc" + label).c_str(), Recalc, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("SaveDifferences" + label).c_str(), SaveDifferences, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        benchmark::RegisterBenchmark("SaveDifferencesRoundTrips/pg", SaveDifferencesRoundTrips)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

const int adjustmentRegistered = registerAdjustmentBenchmarks();

}  // namespace
