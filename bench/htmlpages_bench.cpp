// DocumentToHtml over 500 invoices of 10 lines and a statement over 5,000
// invoices with their payments, each timed in the same run as reading the
// same rows through the data layer (the queries the page runs, every value
// read); reports the ratio (counter "ratio", target: 2 or less).

#include "core/connection/companysettings.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "reports/documenthtml.h"
#include "reports/statementhtml.h"
#include "support/benchtiming.h"
#include "support/companyfile.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

using namespace tiz;
using namespace tiz::db;

namespace {

using bench::Clock;
using bench::secondsSince;

// One customer with 5,000 invoices in 2024 (the first 500 with ten lines
// each), one payment per ten invoices applied to one of them.
const char *const companyRows[] = {
    "INSERT INTO Company (CompanyKey, CompanyName, BillingAddress1, Phone1) VALUES (1, 'Bench & Co', 'Road 1', '555')",
    "INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress1) "
    "VALUES (1, 'C-1', 'C-1', 'Buyer', 'Street 2')",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
    "INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, Comments) "
    "SELECT i, 'P' || i, 'Item ' || i, 'P' || i, 'Comment ' || i FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Terms, Notes, SubTotal, Tax, Total, "
    "BalanceDue, Status) "
    "SELECT i, printf('%07d', i), 0, 1, date('2024-01-01', '+' || (i % 360) || ' days'), 'Net 30', "
    "'Note ' || i, 100.0, 8.25, 108.25, 108.25, 0 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
    "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, "
    "Quantity, UnitPrice, Extention, Status) "
    "SELECT i + 1, i / 10 + 1, printf('%07d', i / 10 + 1), i % 20 + 1, 'P' || (i % 20 + 1), 'Item line ' || i, "
    "'Y', 2, 5.0, 10.0, 0 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
    "INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Date, PaidAmount, Total, Deposit, Comments, Status) "
    "SELECT i, 'P-' || i, 1, date('2024-01-01', '+' || (i % 360) || ' days'), 50.0, 50.0, 0, 'Pay ' || i, 0 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
    "INSERT INTO PaymentDetail (PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, PaidAmount, Status) "
    "SELECT i, 'P-' || i, i * 10, 'Invoice', printf('%07d', i * 10), 50.0, 0 FROM n",
};

// Runs a prepared query and reads every value of every row.
std::size_t readAll(Statement &statement, const QList<Value> &values)
{
    // A failed execution counts as zero rows rather than stopping the benchmark, so a broken query
    // shows up only as a smaller result.
    if (!statement.exec(values))
        return 0;
    // One buffer is handed to readRow for every row of the result; the return value counts rows,
    // not values.
    std::vector<Value> row;
    std::size_t rows = 0;
    while (statement.next()) {
        statement.readRow(row);
        ++rows;
    }
    return rows;
}

// The rows an invoice page shows: company, header, customer, lines, paid.
std::size_t readInvoices(Connection &connection, const QList<std::int32_t> &keys)
{
    // All five statements are prepared once, before the loop, and rerun for each invoice key, so
    // preparation is paid once per call rather than 500 times.
    Statement company = connection.prepare("SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                                           "BillingAddress4, Phone1 FROM Company");
    Statement header = connection.prepare("SELECT * FROM Invoice WHERE InvKey = ?");
    Statement party = connection.prepare("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                         "BillingAddress3, BillingAddress4 FROM Customer WHERE CustomerKey = ?");
    Statement lines = connection.prepare(
        "SELECT InvKey, InvDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey, "
        "InvNomer, Serial, DescriptionS FROM InvoiceDetailq WHERE InvNomer = ? ORDER BY InvDetKey");
    Statement paid = connection.prepare("SELECT Paid FROM InvPay WHERE InvKey = ?");
    // The company query runs once per call and the other four once per key, so 500 keys make 2,001
    // executions.
    std::size_t rows = readAll(company, {});
    for (const std::int32_t key : keys) {
        rows += readAll(header, {key});
        // The customer key is fixed at 1, the only customer the seed rows create.
        rows += readAll(party, {1});
        // Lines are looked up by invoice number, formatted as the seed's printf('%07d', ...) does:
        // key 42 becomes "0000042". Keys 1 to 500 each have ten lines, since detail row i goes to
        // invoice i / 10 + 1 (rows 0 to 9 to invoice 1).
        rows += readAll(lines, {QString::asprintf("%07d", key)});
        rows += readAll(paid, {key});
    }
    return rows;
}

// The rows a statement shows: four sums, the party, documents, payments.
std::size_t readStatement(Connection &connection, const QDate &from, const QDate &to)
{
    std::size_t rows = 0;
    for (const char *sql : {"SELECT SUM(Total) AS SumTotal FROM Invoice WHERE Date < ? AND Customer = ?",
                            "SELECT SUM(Total) AS SumTotal FROM Payment WHERE Date < ? AND Customer = ?",
                            "SELECT SUM(Total) AS SumTotal FROM Invoice WHERE Date <= ? AND Customer = ?",
                            "SELECT SUM(Total) AS SumTotal FROM Payment WHERE Date <= ? AND Customer = ?"}) {
        // Each sum statement is prepared inside the loop, so its preparation is part of the
        // measured reading time.
        Statement sum = connection.prepare(sql);
        rows += readAll(sum, {from, 1});
    }
    Statement party = connection.prepare("SELECT * FROM CustomerBalance WHERE CustomerKey = ?");
    rows += readAll(party, {1});
    // The left join keeps invoices without any payment, with a null Paid; only every tenth invoice
    // has one, since payment i is applied to invoice i × 10.
    Statement documents = connection.prepare(
        "SELECT d.InvKey, d.Date, d.InvNomer AS InvNomer, d.Total, d.Notes, SUM(a.PaidAmount) AS Paid FROM Invoice d "
        "LEFT JOIN PaymentDetaili a ON a.InvKey = d.InvKey WHERE d.Customer = ? AND d.Date >= ? AND d.Date <= ? "
        "GROUP BY d.InvKey, d.Date, d.Customer, d.InvNomer, d.Total, d.Notes ORDER BY d.InvKey");
    // Bound as customer, start and end; all 5,000 invoices fall in 2024, since each date is at
    // most 359 days after 1 January.
    rows += readAll(documents, {1, from, to});
    Statement payments = connection.prepare(
        "SELECT * FROM Payment WHERE Customer = ? AND Date >= ? AND Date <= ? ORDER BY PaymentKey");
    rows += readAll(payments, {1, from, to});
    return rows;
}

// Builds the company file from companyRows through bench::companyFile and opens it as SQLite on
// the caller's connection; on failure it marks the run skipped with the reported problem, or a
// generic message when none was given, and returns nullptr.
Connection *openBenchDatabase(benchmark::State &state, Connection &connection)
{
    QString problem;
    const QString path = bench::companyFile(QStringLiteral("pages.db"), companyRows, &problem);
    if (path.isEmpty() || !connection.open(ConnectionParameters::sqliteFile(path))) {
        state.SkipWithError(problem.isEmpty() ? "cannot open the database" : problem.toStdString().c_str());
        return nullptr;
    }
    // Number formats are set only after the database opened, before any page is rendered.
    Module1::BuildNumberFormats(2, 2, true);
    return &connection;
}

void InvoicePagesAgainstReading(benchmark::State &state)
{
    Connection connection;
    if (!openBenchDatabase(state, connection))
        return;
    // Keys 1 to 500 are exactly the invoices that have lines, so each page has ten lines to show.
    QList<std::int32_t> keys;
    for (std::int32_t key = 1; key <= 500; ++key)
        keys << key;
    // The renderers get a settings file path inside a fresh temporary directory, which is removed
    // when the benchmark function returns.
    QTemporaryDir settings;
    double pages = 0;
    double reading = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The renderer is constructed inside the timed span, so its setup is part of the page
        // time.
        reports::DocumentHtml renderer(connection, settings.filePath("Pradmoor.ini"));
        const std::optional<QString> page = renderer.render("Invoice", keys);
        pages += secondsSince(start);
        // The page must hold exactly 500 "<TABLE" markers, one per invoice; any other count skips
        // the run.
        if (!page || page->count("<TABLE") != 500)
            state.SkipWithError("the page does not hold 500 invoices");
        start = Clock::now();
        benchmark::DoNotOptimize(readInvoices(connection, keys));
        reading += secondsSince(start);
    }
    state.counters["pages_ms"] = pages * 1000 / state.iterations();
    state.counters["reading_ms"] = reading * 1000 / state.iterations();
    state.counters["ratio"] = pages / reading;  // target: 2 or less
}
BENCHMARK(InvoicePagesAgainstReading)->Unit(benchmark::kMillisecond)->Iterations(5);

void StatementAgainstReading(benchmark::State &state)
{
    Connection connection;
    if (!openBenchDatabase(state, connection))
        return;
    QTemporaryDir settings;
    double pages = 0;
    double reading = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        reports::StatementHtml renderer(connection, settings.filePath("Pradmoor.ini"));
        // The dates are passed as month/day/two-digit-year text covering all of 2024, the same
        // span readStatement is given as QDate values.
        const std::optional<QString> page = renderer.render("Customer", "01/01/24", "12/31/24", {1});
        pages += secondsSince(start);
        // Only a lower bound is checked: the page needs at least 5,000 of these row markers, one
        // per invoice in the year.
        if (!page || page->count("<TR><TD  align=center>") < 5000)
            state.SkipWithError("the statement does not hold 5,000 invoices");
        start = Clock::now();
        benchmark::DoNotOptimize(readStatement(connection, QDate(2024, 1, 1), QDate(2024, 12, 31)));
        reading += secondsSince(start);
    }
    state.counters["pages_ms"] = pages * 1000 / state.iterations();
    state.counters["reading_ms"] = reading * 1000 / state.iterations();
    state.counters["ratio"] = pages / reading;  // target: 2 or less
}
BENCHMARK(StatementAgainstReading)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
