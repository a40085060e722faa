// InvoiceToHtml's renderer over an invoice of 5,000 lines laid out by a
// template that shows every box, timed in the same run as reading the
// invoice's header and lines through the data layer with hand-written
// queries (every value read). The page is checked line for line against
// what those queries read. Reports the ratio (counter "ratio", target: 2 or
// less).

#include "core/connection/companysettings.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "reports/pagevalues.h"
#include "reports/screenpage/screenpagehtml.h"
#include "reports/screenpage/screenpagekind.h"
#include "support/benchtiming.h"
#include "support/companyfile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

using namespace tiz;
using namespace tiz::db;

namespace {

using bench::Clock;
using bench::secondsSince;

// A template whose 44 boxes are all shown, an invoice of 5,000 lines of 20
// items in quantities of 1 to 12, with serial numbers, locations and
// warranties, and 5,000 lines of another
// invoice the page must leave out.
const char *const screenPageRows[] = {
    "INSERT INTO Company (CompanyKey, CompanyName, BillingAddress1, Phone1) VALUES (1, 'Bench & Co', 'Road 1', '555')",
    "INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName) VALUES (1, 'C-1', 'C-1', 'Buyer')",
    "INSERT INTO PaymentTerms (PKey, PaymentTerm) VALUES (901, 'Net 30')",
    "INSERT INTO ShipMethod (PKey, ShippingMethod) VALUES (902, 'Truck')",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
    "INSERT INTO Warehouse (PKey, WarehouseName, FullName) SELECT 900 + i, 'W' || i, 'Shelf ' || i FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 43) "
    "INSERT INTO Template (PKey, FormName, TemplateName, TemplateScreen) "
    "SELECT 900, 'Invoice', 'Every box', group_concat('scrHead,check,' || i || ',1,Box ' || i, char(13, 10)) FROM n",
    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, DateRequired, DateShip, TermPkey, ShipMethod, "
    "FOB, POrder, OrdNomer, Notes, Salesperson, BillAddress1, ShipTo1, SubTotal, DiscountProc, Discount, Shipping, "
    "TaxRate, Tax, Total, BalanceDue, Comments, Status) VALUES (1, '0000001', 0, 1, '2024-03-05', '2024-04-05', "
    "'2024-03-06', 901, 902, 'Origin', 'PO-1', 'SO-1', 'Ref', 'Ann', 'Street 2', 'Dock 4', 50000.0, 5, -10, 0, "
    "8.25, 4125.0, 54115.0, 54115.0, 'Thanks', 0)",
    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Total, Status) "
    "VALUES (2, '0000002', 0, 1, '2024-03-06', 1.0, 0)",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
    "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, "
    "Quantity, UnitPrice, Extention, Serial, Warehouse, Warranty, ItemType, Status) "
    "SELECT i + 1, i % 2 + 1, printf('%07d', i % 2 + 1), i % 20 + 1, 'P' || (i % 20 + 1), 'Item line ' || i, "
    "'Y', i % 12 + 1, (i % 20 + 1) * 1.25, (i % 12 + 1) * (i % 20 + 1) * 1.25, 'SN-' || i, 901 + i % 9, "
    "CASE WHEN i % 3 = 0 THEN NULL ELSE date('2026-01-01', '+' || (i % 30) || ' days') END, 1, 0 FROM n",
};

// Reads every value of every row of a prepared query; what the page writes
// of each line goes to `descriptions` when given.
std::size_t readAll(Statement &statement, const QList<Value> &values, QStringList *descriptions = nullptr)
{
    if (!statement.exec(values))
        return 0;
    std::vector<Value> row;
    std::size_t rows = 0;
    while (statement.next()) {
        statement.readRow(row);
        if (descriptions)
            *descriptions << reports::PageValues::text(row[0]) + " / " + reports::PageValues::text(row[1]) + " / "
                                 + reports::PageValues::text(row[2]);
        ++rows;
    }
    return rows;
}

// The template, the header with its terms and shipping method, the company,
// the customer, the lines with their locations and what was paid.
std::size_t readInvoice(Connection &connection, QStringList *descriptions = nullptr)
{
    Statement screen = connection.prepare("SELECT TemplateScreen FROM Template WHERE PKey = ?");
    Statement header = connection.prepare(
        "SELECT i.*, t.PaymentTerm, s.ShippingMethod FROM Invoice i LEFT JOIN PaymentTerms t ON t.PKey = i.TermPkey "
        "LEFT JOIN ShipMethod s ON s.PKey = i.ShipMethod WHERE i.InvKey = ?");
    Statement company = connection.prepare("SELECT * FROM Company");
    Statement customer = connection.prepare("SELECT CompanyName FROM Customer WHERE CustomerKey = ?");
    Statement lines = connection.prepare(
        "SELECT d.Description, d.Serial, w.FullName, d.ProductCode, d.Warranty, d.Taxable, d.Quantity, d.UnitPrice, "
        "d.Extention FROM InvoiceDetail d LEFT JOIN Warehouse w ON w.PKey = d.Warehouse "
        "WHERE d.InvNomer = ? ORDER BY d.InvDetKey");
    Statement paid = connection.prepare(
        "SELECT SUM(PaidAmount) FROM PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?");
    return readAll(screen, {900}) + readAll(header, {1}) + readAll(company, {}) + readAll(customer, {1})
           + readAll(lines, {QStringLiteral("0000001")}, descriptions) + readAll(paid, {1});
}

// Every line read appears in the page, in order, with its serial and location.
bool pageHoldsLines(const QString &page, const QStringList &descriptions)
{
    qsizetype at = 0;
    for (const QString &description : descriptions) {
        at = page.indexOf(description, at);
        if (at < 0)
            return false;
    }
    return page.count(QStringLiteral("<TR><TD  align=left>")) == descriptions.size();
}

void InvoicePageAgainstReading(benchmark::State &state)
{
    Connection connection;
    QString problem;
    const QString path = bench::companyFile(QStringLiteral("screenpage.db"), screenPageRows, &problem);
    if (path.isEmpty() || !connection.open(ConnectionParameters::sqliteFile(path))) {
        state.SkipWithError(problem.isEmpty() ? "cannot open the database" : problem.toStdString().c_str());
        return;
    }
    Module1::BuildNumberFormats(2, 2, true);
    QTemporaryDir settings;
    const reports::ScreenPageKind &invoice = *reports::ScreenPageKind::find(QStringLiteral("Invoice"));

    QStringList descriptions;
    readInvoice(connection, &descriptions);
    reports::ScreenPageHtml check(connection, settings.filePath("Pradmoor.ini"));
    const std::optional<QString> first = check.render(900, invoice, 1);
    if (descriptions.size() != 5000 || !first || !pageHoldsLines(*first, descriptions)) {
        state.SkipWithError("the page does not show the invoice's 5,000 lines");
        return;
    }

    double pages = 0;
    double reading = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        reports::ScreenPageHtml renderer(connection, settings.filePath("Pradmoor.ini"));
        const std::optional<QString> page = renderer.render(900, invoice, 1);
        pages += secondsSince(start);
        benchmark::DoNotOptimize(page);
        start = Clock::now();
        benchmark::DoNotOptimize(readInvoice(connection));
        reading += secondsSince(start);
    }
    state.counters["pages_ms"] = pages * 1000 / state.iterations();
    state.counters["reading_ms"] = reading * 1000 / state.iterations();
    state.counters["ratio"] = pages / reading;  // target: 2 or less
}
BENCHMARK(InvoicePageAgainstReading)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
