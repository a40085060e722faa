// The Stock view over 10,000 items and 1,000,000 detail lines, timed in the
// same run as a hand-written GROUP BY that computes on-hand and allocated
// quantities from the same tables; reports the ratio (counter "ratio",
// target: 2 or less).

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/benchtiming.h"
#include "support/companyfile.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace tiz;
using namespace tiz::db;

namespace {

using bench::Clock;
using bench::secondsSince;

// Items, 5,000 invoices (one in fifty a work order, one in fifty a transfer),
// 400,000 receipt lines, 500,000 invoice lines and 100,000 sales-order lines,
// every status from 0 to 3.
const char *const companyRows[] = {
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO Product (ProductKey, ProductName, FullName, ProductCode, ProdType, YourCost, "
    "SalesPrice) "
    "SELECT i, 'Item ' || i, 'Item ' || i, 'C' || i, 2, 1.5, 3.0 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Status) "
    "SELECT i, 'N' || i, CASE i % 50 WHEN 0 THEN 2 WHEN 1 THEN 3 ELSE 0 END, i % 4 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400000) "
    "INSERT INTO ReceiverDetail (ProductKey, ReceiverNomer, ToDayReceiv, Costs, Quantity, Status, "
    "Transfer, Warehouse) "
    "SELECT i % 10000 + 1, 'R' || (i / 40), 5, 1.5, 5, i % 4, CASE WHEN i % 100 = 0 THEN 7 ELSE 0 "
    "END, 1 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000) "
    "INSERT INTO InvoiceDetail (ProductKey, InvNomer, InvKey, Quantity, UnitPrice, OrdDetKey, "
    "Status, Warehouse) "
    "SELECT i % 10000 + 1, 'N' || (i / 100 + 1), CASE WHEN (i / 100 + 1) % 50 IN (0, 1) THEN -3 "
    "ELSE 0 END, 2, 3.0, "
    "CASE WHEN i % 5 = 0 THEN i / 5 ELSE 0 END, i % 4, 1 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
    "INSERT INTO OrderDetail (InvDetKey, ProductKey, InvNomer, Quantity, UnitPrice, Status) "
    "SELECT i, i % 10000 + 1, 'S' || (i / 10), 3, 3.0, i % 4 FROM n",
};

// What a developer would write by hand for on-hand and allocated per item.
const char *const handWritten
    = "SELECT Product.ProductKey, Product.FullName, "
      "COALESCE(Received.Quantity, 0) - COALESCE(Sold.Quantity, 0) AS OnHand, Ordered.Quantity AS "
      "Allocated "
      "FROM Product "
      "LEFT JOIN (SELECT ProductKey, SUM(ToDayReceiv) AS Quantity FROM ReceiverDetail "
      "WHERE (Status < 2 OR Status IS NULL) AND Transfer = 0 GROUP BY ProductKey) AS Received "
      "ON Received.ProductKey = Product.ProductKey "
      "LEFT JOIN (SELECT ProductKey, SUM(Quantity) AS Quantity FROM InvoiceDetail "
      "WHERE (Status < 2 OR Status IS NULL) GROUP BY ProductKey) AS Sold ON Sold.ProductKey = "
      "Product.ProductKey "
      "LEFT JOIN (SELECT ProductKey, SUM(Quantity) AS Quantity FROM OrderDetail "
      "WHERE (Status < 2 OR Status IS NULL) GROUP BY ProductKey) AS Ordered ON Ordered.ProductKey "
      "= Product.ProductKey";

// Runs the query and reads every row, as a list would.
std::size_t readAll(Connection &connection, const QString &sql)
{
    Statement statement = connection.prepare(sql);
    if (!statement.exec())
        return 0;
    std::vector<Value> row;
    std::size_t rows = 0;
    while (statement.next()) {
        statement.readRow(row);
        ++rows;
    }
    return rows;
}

void StockAgainstGroupBy(benchmark::State &state)
{
    QString problem;
    const QString path = bench::companyFile(QStringLiteral("stock.db"), companyRows, &problem);
    if (path.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    Connection connection;
    connection.open(ConnectionParameters::sqliteFile(path));
    double view = 0;
    double groupBy = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (readAll(connection, QStringLiteral("SELECT * FROM Stock")) != 10000)
            state.SkipWithError("Stock did not give one row per item");
        view += secondsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(readAll(connection, QString::fromLatin1(handWritten)));
        groupBy += secondsSince(start);
    }
    state.counters["stock_ms"] = view * 1000 / state.iterations();
    state.counters["groupby_ms"] = groupBy * 1000 / state.iterations();
    state.counters["ratio"] = view / groupBy; // target: 2 or less
}
BENCHMARK(StockAgainstGroupBy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
