// The invoice list over 100,000 invoices (two lines each) docked in a panel
// and its first screen shown, against reading the same rows (the list's own
// query) into a rowset; reports the ratio (counter "ratio", target 1.5 or
// less).

#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QApplication>
#include <QDate>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
// Every invoice is checked to appear in the docked list, so the list's query must return exactly
// this many rows.
constexpr int kInvoices = 100000;
// Invoices are spread over these customers in turn: invoice i goes to customer i % kCustomers + 1,
// so invoice 1000 goes to customer 1 and invoice 999 to customer 1000.
constexpr int kCustomers = 1000;


// kInvoices invoices and their lines, through prepared statements.
void addInvoices(db::Connection &connection)
{
    // Prepared once and executed for each of the 301,000 rows (1,000 customers, 100,000 headers,
    // 200,000 lines) with only the bound values changing.
    db::Statement customer = connection.prepare("INSERT INTO Customer (CustomerKey, FullName, CompanyName) "
                                                "VALUES (?, ?, ?)");
    for (int i = 1; i <= kCustomers; ++i) {
        const QString name = QStringLiteral("Customer %1").arg(i);
        customer.exec({ Value(i), Value(name), Value(name) });
    }
    db::Statement header = connection.prepare("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Date, "
                                              "DateRequired, Customer, Total, KeyCode, Warehouse) "
                                              "VALUES (?, ?, 0, ?, ?, ?, ?, 'Cash Sale', 1)");
    db::Statement line = connection.prepare("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, "
                                            "Description, Taxable, Quantity, UnitPrice, Extention, "
                                            "Warehouse) VALUES (?, ?, ?, ?, 'Y', ?, 2.5, ?, 1)");
    const QDate first(2020, 1, 1);
    for (int i = 1; i <= kInvoices; ++i) {
        // The invoice number is i zero-padded to seven digits, e.g. 42 becomes "0000042"; the
        // lines carry the same text so they join to their header by number.
        const QString number = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
        // Dates cycle every 1,500 invoices from 1 January 2020, so invoice 1500 falls back on that
        // day; the due date is thirty days later.
        const QDate day = first.addDays(i % 1500);
        // The total cycles through 5 to 250 in steps of 5: invoice 49 gives (49 % 50 + 1) × 5 =
        // 250.
        header.exec({ Value(i), Value(number), Value(day), Value(day.addDays(30)),
                      Value(i % kCustomers + 1), Value((i % 50 + 1) * 5.0) });
        // Two lines per invoice: line l has quantity l at price 2.5 and extension l × 2.5, so 2.5
        // and 5.0.
        for (int l = 1; l <= 2; ++l)
            line.exec({ Value(i), Value(number), Value(QStringLiteral("IT%1").arg(l)),
                        Value(QStringLiteral("Line %1").arg(l)), Value(l), Value(l * 2.5) });
    }
}

// A company database with the invoices, made once in one transaction.
db::Connection &company()
{
    return bench::BenchCompany::shared(QStringLiteral("bench.ddb"), addInvoices).connection();
}

void InvoiceListFirstScreen(benchmark::State &state)
{
    db::Connection &db = company();
    Filter filter;
    double list = 0, plain = 0;
    for (auto _ : state) {
        QString sql;
        QList<Value> values;
        // The list time covers building the panel, loading the list and processing the events that
        // show it.
        auto start = Clock::now();
        {
            // Docked as the main window does: the form fills a panel.
            QWidget panel;
            panel.resize(1000, 700);
            auto *layout = new QVBoxLayout(&panel);
            auto *form = new InvoiceList1(&panel);
            layout->addWidget(form);
            form->regim = QStringLiteral("Invoice");
            form->setConnection(&db);
            form->setFilter(&filter);
            form->LoadList();
            panel.show();
            QApplication::processEvents();
            list += secondsSince(start);
            sql = form->query();
            values = form->listCondition().values;
            const int shown = form->rsList() ? form->rsList()->recordCount() : -1;
            if (shown != kInvoices)
                state.SkipWithError(QStringLiteral("the list shows %1 of the invoices (query: %2)")
                                        .arg(shown)
                                        .arg(sql)
                                        .toStdString()
                                        .c_str());
        }
        // Timing restarts after the block, so destroying the panel and its form counts toward
        // neither figure; the rowset then reads the list's own SQL and bound values.
        start = Clock::now();
        db::Recordset rows;
        rows.open(db, sql, values, db::LockType::BatchOptimistic);
        benchmark::DoNotOptimize(rows.recordCount());
        plain += secondsSince(start);
    }
    state.counters["list_ms"] = list * 1000 / state.iterations();
    state.counters["rowset_ms"] = plain * 1000 / state.iterations();
    state.counters["ratio"] = list / plain;
}
BENCHMARK(InvoiceListFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
