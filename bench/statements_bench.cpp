// Compare in one run:
//   StatementReadAgainstSql: counter "ratio" (the statement's reading over
//     the hand-written SQL reading the same rows, checked row for row
//     before timing), target 2 or less.
//   StatementPages/10000 against StatementPages/1000: "s_per_page" within
//     1.2x, "bytes_per_page" within 1.1x.
//   StatementBatch/1000 against StatementBatch/100: "s_per_page" within 1.2x.
//   PaymentPages/5000 against PaymentPages/500: "s_per_page" within 1.2x,
//     "bytes_per_page" within 1.1x.

#include "core/connection/companysettings.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/payments/fixedpayment.h"
#include "layouts/payments/paymentlayout.h"
#include "layouts/statements/fixedstatement.h"
#include "layouts/statements/fixedstatementreader.h"
#include "layouts/statements/statementbodylayout.h"
#include "layouts/statements/statementheadlayout.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/print/fixedlayoutcontext.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "support/pagecounters.h"
#include "support/benchtiming.h"
#include "support/companyfile.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

using namespace tiz;
using namespace tiz::layouts;

namespace {

using bench::Clock;
using bench::secondsSince;

// Customer 1: 10,000 invoices over 2024, three payment lines on each (one
// of a void payment) from 10,000 payments; customer 2: 2,000 invoices that
// the statement of customer 1 must not read. Amounts have four places, so
// that sums of their doubles drift from the exact sums.
const char *const statementRows[] = {
    "INSERT INTO Company (CompanyKey, CompanyName, BillingAddress1, Phone1) VALUES (1, 'Bench & Co', 'Road 1', '555')",
    "INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress1) "
    "VALUES (1, 'C-1', 'C-1', 'Buyer', 'Street 2'), (2, 'C-2', 'C-2', 'Other', 'Street 3')",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Notes, Total, BalanceDue, Status) "
    "SELECT i, printf('%07d', i), 0, CASE WHEN i <= 10000 THEN 1 ELSE 2 END, "
    "date('2024-01-01', '+' || (i % 366) || ' days'), 'Note for the invoice number ' || i, "
    "100.1234 + i % 7, 100.0, CASE WHEN i % 50 = 0 THEN NULL ELSE 0 END FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Date, PaidAmount, Total, Deposit, Status) "
    "SELECT i, 'P-' || i, 1, date('2024-01-01', '+' || (i % 366) || ' days'), 35.0123, 30.0123, 5.0, "
    "CASE WHEN i % 3 = 0 THEN 2 ELSE 0 END FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
    "INSERT INTO PaymentDetail (PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, PaidAmount, Status) "
    "SELECT i + 1, 'P-' || (i % 10000 + 1), i / 3 + 1, 'Invoice', printf('%07d', i / 3 + 1), "
    "CASE WHEN i % 3 = 0 THEN 12.3415 ELSE 10.0041 END, "
    "CASE WHEN i % 3 = 2 THEN 2 ELSE 0 END FROM n",
};

// With these rows, every invoice and payment is dated inside this period, because i % 366 runs
// from 0 to 365 across leap-year 2024. So with these rows the opening sums, which take only rows
// before kFrom, come to 0.
const QDate kFrom(2024, 1, 1);
const QDate kTo(2024, 12, 31);

// The best hand-written reading of the same statement: party, company,
// both balances in one pass per table, and the documents with their paid
// sums. Every sum is exact as the statement's are: each stored amount
// counted in ten-thousandths (the places money is stored at), the whole
// counts added and divided once. Answers the documents as (number, total,
// paid) and the balances.
struct SqlStatement
{
    // Invoices minus payments dated before the period.
    double opening = 0;
    // Invoices minus payments dated up to the period's end.
    double current = 0;
    std::vector<std::tuple<QString, double, double>> documents;
};

// Money is counted in ten-thousandths, matching ROUND(x * 10000) in the queries: 12.3415 becomes
// 123415.
constexpr double kMoneyUnits = 10000.0;

// SUM over no rows answers NULL, and a LEFT JOIN with no payment lines does too. Both are counted
// as 0.
std::int64_t unitsOrZero(const Value &units)
{
    return units.isNull() ? 0 : units.toInteger();
}

// Fills out and returns false if any query fails or finds no row. Every result is rebuilt from
// scratch on each call.
bool readBySql(db::Connection &connection, SqlStatement &out)
{
    // The reset keeps the timed rounds, which reuse sql, from piling documents onto the previous
    // round's.
    out = {};
    std::vector<Value> row;
    // The party and company rows are read and then dropped into row, so the SQL does the same
    // fetching as the statement. A missing row fails the reading.
    for (const char *sql : {"SELECT CompanyName, FullName, BillingAddress1, BillingAddress2, BillingAddress3, "
                            "BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = 1",
                            "SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, BillingAddress4, "
                            "Phone1 FROM Company ORDER BY CompanyKey"}) {
        db::Statement query = connection.prepare(QLatin1String(sql));
        if (!query.exec({}) || !query.next())
            return false;
        query.readRow(row);
    }
    // The first index picks invoices (0) or payments (1). The second picks before the period (0)
    // or through its end (1).
    std::int64_t units[2][2] = {};
    const char *balances[] = {
        "SELECT SUM(CASE WHEN Date < ? THEN CAST(ROUND(Total * 10000) AS INTEGER) ELSE 0 END), "
        "SUM(CAST(ROUND(Total * 10000) AS INTEGER)) FROM Invoice WHERE Customer = 1 "
        "AND TxnType = 0 AND (Status < 2 OR Status IS NULL) AND Date <= ?",
        "SELECT SUM(CASE WHEN Date < ? THEN CAST(ROUND(PaidAmount * 10000) AS INTEGER) ELSE 0 END), "
        "SUM(CAST(ROUND(PaidAmount * 10000) AS INTEGER)) FROM Payment WHERE Customer = 1 "
        "AND (Status < 2 OR Status IS NULL) AND Date <= ?"};
    // Both queries bind kFrom to the first ? (Date < from) and kTo to the second (Date <= to).
    // Status 2 rows, such as every third payment here, are left out.
    for (int i = 0; i < 2; ++i) {
        db::Statement query = connection.prepare(QLatin1String(balances[i]));
        if (!query.exec({kFrom, kTo}) || !query.next())
            return false;
        query.readRow(row);
        units[i][0] = unitsOrZero(row[0]);
        units[i][1] = unitsOrZero(row[1]);
    }
    // Whole units are subtracted before the single division. For example, 1001234 − 350123 =
    // 651111 gives exactly 65.1111.
    out.opening = double(units[0][0] - units[1][0]) / kMoneyUnits;
    out.current = double(units[0][1] - units[1][1]) / kMoneyUnits;
    // The LEFT JOIN keeps invoices that have no payment lines. The subquery leaves out void lines,
    // so invoice 1 counts 12.3415 + 10.0041 = 22.3456, while its third line (Status 2) is skipped.
    db::Statement documents = connection.prepare(
        "SELECT d.Date, d.InvNomer, d.Total, d.Notes, p.Paid FROM Invoice d LEFT JOIN "
        "(SELECT InvKey, SUM(CAST(ROUND(PaidAmount * 10000) AS INTEGER)) AS Paid FROM PaymentDetail "
        "WHERE Payment = 'Invoice' AND (Status < 2 OR Status IS NULL) GROUP BY InvKey) p ON p.InvKey = d.InvKey "
        "WHERE d.Customer = 1 AND d.TxnType = 0 AND (d.Status < 2 OR d.Status IS NULL) "
        "AND d.Date >= ? AND d.Date <= ? ORDER BY d.Date, d.InvNomer, d.InvKey");
    if (!documents.exec({kFrom, kTo}))
        return false;
    while (documents.next()) {
        documents.readRow(row);
        // Only the number, the total and the paid sum are kept for comparison. The date and notes
        // are read but not stored.
        out.documents.emplace_back(row[1].toText(), row[2].toDouble(),
                                   double(unitsOrZero(row[4])) / kMoneyUnits);
    }
    // failed() tells an error from the normal end of the rows.
    return !documents.failed();
}

// Succeeds only when the party is found as a row and the rest of the statement reads.
bool readByLayout(db::Connection &connection, FixedStatement &statement)
{
    FixedStatementReader reader(connection);
    return reader.readParty(QStringLiteral("Customer"), 1, kFrom, kTo, statement) == FixedStatementReader::Found::Row
           && reader.readRest(1, statement);
}

// The statement's rows, balances and sums are the SQL's, row for row: the
// same doubles, since both sum exactly and divide once.
bool sameRows(const FixedStatement &statement, const SqlStatement &sql)
{
    // Exact double equality holds because both sides turn whole-unit sums into doubles with one
    // division.
    if (statement.documents.size() != sql.documents.size() || statement.opening != sql.opening
        || statement.current != sql.current)
        return false;
    for (std::size_t i = 0; i < sql.documents.size(); ++i) {
        const LayoutRow &row = statement.documents[i];
        const auto &[number, total, paid] = sql.documents[i];
        // numberOrZero turns a null Paid into 0, as unitsOrZero does on the SQL side.
        if (row.value(QStringLiteral("InvNomer")).toText() != number
            || FixedLayoutKit::numberOrZero(row.value(QStringLiteral("Total"))) != total
            || FixedLayoutKit::numberOrZero(row.value(QStringLiteral("Paid"))) != paid)
            return false;
    }
    return true;
}

void StatementReadAgainstSql(benchmark::State &state)
{
    QString problem;
    // Builds the database from statementRows. On failure the path is empty and problem says why.
    const QString path = bench::companyFile(QStringLiteral("statements.db"), statementRows, &problem);
    db::Connection connection;
    if (path.isEmpty() || !connection.open(db::ConnectionParameters::sqliteFile(path))) {
        state.SkipWithError(problem.isEmpty() ? "cannot open the database" : problem.toStdString().c_str());
        return;
    }
    FixedStatement statement;
    SqlStatement sql;
    // Checked once, before timing. Customer 1 has 10,000 invoices, including the 200 with NULL
    // Status that the filters accept, so fewer than 9,000 means both readings lost the same rows.
    if (!readByLayout(connection, statement) || !readBySql(connection, sql) || !sameRows(statement, sql)
        || sql.documents.size() < 9000) {
        state.SkipWithError("the statement and the SQL read different rows");
        return;
    }
    double layout = 0;
    double bare = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The timed readings are not checked again.
        readByLayout(connection, statement);
        layout += secondsSince(start);
        start = Clock::now();
        readBySql(connection, sql);
        bare += secondsSince(start);
    }
    state.counters["statement_ms"] = layout * 1000 / double(state.iterations());
    state.counters["sql_ms"] = bare * 1000 / double(state.iterations());
    // Both times are summed over the same iterations, so this ratio of sums equals the ratio of
    // the means.
    state.counters["ratio"] = layout / bare;  // target: 2 or less
}
BENCHMARK(StatementReadAgainstSql)->Unit(benchmark::kMillisecond)->Iterations(10);

// Builds a statement in memory, with no database, so only the layout is timed. Every fourth
// document has a null Paid (i % 4 == 0).
FixedStatement statementOf(int documents)
{
    FixedStatement statement;
    statement.from = kFrom;
    statement.to = kTo;
    statement.opening = 1234.5;
    statement.current = 98765.25;
    statement.party = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Good Customer"))},
                                {QStringLiteral("BillingAddress1"), Value(QStringLiteral("1 Long Road"))}};
    statement.company = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Company"))}};
    for (int i = 1; i <= documents; ++i)
        statement.documents.push_back(
            LayoutRow{{QStringLiteral("Date"), Value(kFrom.addDays(i % 366))},
                      {QStringLiteral("InvNomer"), Value(QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')))},
                      {QStringLiteral("Total"), Value(100.0 + i % 7)},
                      {QStringLiteral("Paid"), i % 4 ? Value(20.0) : Value::null()},
                      // Every fifth comment is cut onto a second line.
                      {QStringLiteral("Notes"),
                       Value(i % 5 ? QStringLiteral("Order %1").arg(i)
                                   : QStringLiteral("Delivered to the back door of the warehouse; order %1").arg(i))}});
    return statement;
}

// Lays every statement into one list, each as its own record with a fresh kit, and returns the
// context's LayoutPage after the last one. The list is cleared first, so the byte count covers one
// pass only.
int layOutStatements(const std::vector<FixedStatement> &statements, const print::TextMeasurer &measurer,
                     print::PageDisplayList &list)
{
    list.clear();
    print::FixedLayoutContext context(list, 12240, 15840);
    const LayoutSettings settings(core::DocumentPrintSection(QStringLiteral("Customer"), {}));
    for (const FixedStatement &statement : statements) {
        context.startRecord();
        FixedLayoutKit kit(context, measurer, settings);
        StatementHeadLayout(kit, statement).PrintStatementHeader();
        StatementBodyLayout body(kit, statement);
        body.PrintStatementInvoices();
        body.PrintStatementFooter();
    }
    return context.LayoutPage;
}

// Laid out once untimed, so every size is timed on memory it used before.
void timeStatements(benchmark::State &state, const std::vector<FixedStatement> &statements)
{
    // Number formats are built before the untimed pass.
    Module1::BuildNumberFormats(2, 2, true);
    print::FontMetricsMeasurer measurer;
    print::PageDisplayList list;
    // The untimed pass also leaves pages set when the loop runs no iteration.
    int pages = layOutStatements(statements, measurer, list);
    for (auto _ : state)
        pages = layOutStatements(statements, measurer, list);
    // Per-page figures come from the last pass's page count and list size.
    tiz::bench::reportPerPage(state, pages, tiz::bench::pageListBytes(list));
}

void StatementPages(benchmark::State &state)
{
    // One statement of 1,000 or 10,000 documents. Comparing the two sizes shows whether the cost
    // per page grows with length.
    timeStatements(state, {statementOf(int(state.range(0)))});
}
BENCHMARK(StatementPages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void StatementBatch(benchmark::State &state)
{
    // 100 or 1,000 copies of a 12-document statement, so each statement takes its own record.
    std::vector<FixedStatement> statements(std::size_t(state.range(0)), statementOf(12));
    timeStatements(state, statements);
}
BENCHMARK(StatementBatch)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One payment with the given number of invoice applications, built in memory like statementOf.
FixedPayment paymentOf(int applications)
{
    FixedPayment payment;
    payment.header = LayoutRow{{QStringLiteral("PaymentNomer"), Value(QStringLiteral("PAY-1"))},
                               {QStringLiteral("Date"), Value(kFrom)},
                               {QStringLiteral("Total"), Value(5000.0)},
                               {QStringLiteral("Comments"), Value(QStringLiteral("Thank you"))}};
    payment.party = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Good Customer"))}};
    payment.company = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Company"))}};
    for (int i = 1; i <= applications; ++i)
        payment.applications.push_back(
            LayoutRow{{QStringLiteral("Payment"), Value(QStringLiteral("Invoice"))},
                      {QStringLiteral("InvNomer"), Value(QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')))},
                      {QStringLiteral("Date"), Value(kFrom.addDays(i % 366))},
                      {QStringLiteral("BalanceDue"), Value(100.0)},
                      {QStringLiteral("PaidAmount"), Value(1.0)},
                      {QStringLiteral("Notes"), Value(QStringLiteral("Note %1").arg(i))}});
    return payment;
}

void PaymentPages(benchmark::State &state)
{
    Module1::BuildNumberFormats(2, 2, true);
    const FixedPayment payment = paymentOf(int(state.range(0)));
    print::FontMetricsMeasurer measurer;
    print::PageDisplayList list;
    const LayoutSettings settings(core::DocumentPrintSection(QStringLiteral("Payment"), {}));
    // Does the same per-pass work as layOutStatements, for a single payment record.
    const auto layOut = [&] {
        list.clear();
        print::FixedLayoutContext context(list, 12240, 15840);
        context.startRecord();
        FixedLayoutKit kit(context, measurer, settings);
        layouts::PaymentLayout(kit, payment).layOut();
        return context.LayoutPage;
    };
    // The untimed first pass means the timed passes run on memory that was already used before.
    int pages = layOut();
    for (auto _ : state)
        pages = layOut();
    tiz::bench::reportPerPage(state, pages, tiz::bench::pageListBytes(list));
}
BENCHMARK(PaymentPages)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
