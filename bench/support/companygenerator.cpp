/*
 * Fills a company database with generated rows, using set-based SQL sized by a CompanySize, on
 * SQLite or PostgreSQL. The row formulas carry placeholders that expand() turns into numbers and
 * dialect-specific SQL: number series, dates, prices, costs and invoice and receipt codes. build()
 * makes the schema and calls fill(), which drops the filled tables' indexes and runs every insert
 * in one transaction. afterFill() then remakes the indexes and derives header totals from their
 * lines; on PostgreSQL it also moves the identity sequences and vacuums. A failure stops the chain
 * and leaves its reason in m_lastError.
 */
#include "support/companygenerator.h"

#include "db/databasebuilder.h"
#include "db/ddlwriter.h"
#include "db/upgrade/indexupdater.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"

namespace tiz::bench {

namespace {

// The tables the generator fills, with their key columns.
struct FilledTable
{
    // The table name as the schema and the SQL know it.
    const char *name;
    // The key column that the formulas fill explicitly and whose identity sequence afterFill moves
    // on PostgreSQL.
    const char *key;
};

// This list decides which indexes are dropped and which sequences are reset; the inserts follow
// the order of companyRows.
const FilledTable filledTables[] = {
    { "Vendor", "VendorKey" },
    { "Customer", "CustomerKey" },
    { "Product", "ProductKey" },
    { "SOrder", "InvKey" },
    { "OrderDetail", "InvDetKey" },
    { "Invoice", "InvKey" },
    { "InvoiceDetail", "InvDetKey" },
    { "Receiver", "ReceiverKey" },
    { "ReceiverDetail", "RecDetKey" },
};

// The row formulas, with {NAME} placeholders for the sizes and {SERIES:N}
// for a number series 1…N (column i). Prices are quarters and costs eighths.
const char *const companyRows[] = {
    "INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName) "
    "SELECT s.i, 'V' || s.i, 'Vendor ' || s.i, 'Vendor company ' || s.i FROM {SERIES:VENDORS} s",

    "INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, Phone1, KeyCode) "
    "SELECT s.i, 'C' || s.i, 'Customer ' || s.i, 'Customer company ' || s.i, '555-' || s.i, "
    "'Area ' || (s.i % 30) FROM {SERIES:CUSTOMERS} s",

    // One item in fifty a service (no stock), one in 97 never used up.
    "INSERT INTO Product (ProductKey, ProductName, FullName, ProductCode, InvDescription, "
    "PODescription, ProdType, KeyCode, SalesPrice, ListPrice, YourCost, NonStock, NonDepleting, "
    "TaxInv, PrefVendorKey, MinQuantity, MaxQuantity, TargetQuantity) "
    "SELECT s.i, 'Item ' || s.i, 'Item ' || s.i, 'IT' || s.i, 'Item number ' || s.i, "
    "'Item number ' || s.i, CASE WHEN s.i % 50 = 0 THEN 1 ELSE 2 END, 'Dept ' || (s.i % 20), "
    "{PRICE:s.i}, {PRICE:s.i} + 1, {COST:s.i}, CASE WHEN s.i % 50 = 0 THEN 1 ELSE 0 END, "
    "CASE WHEN s.i % 97 = 0 THEN 1 ELSE 0 END, CASE WHEN s.i % 3 = 0 THEN 0 ELSE 1 END, "
    "s.i % {VENDORS} + 1, 5, 100, 50 FROM {SERIES:ITEMS} s",

    // One order in ten closed.
    "INSERT INTO SOrder (InvKey, InvNomer, Customer, Date, Status, Warehouse, OrdKey) "
    "SELECT s.i, 'O' || s.i, s.i * 7 % {CUSTOMERS} + 1, {DAY:s.i * 3650 / {ORDERS}}, "
    "CASE WHEN s.i % 10 = 0 THEN 1 ELSE 0 END, 1, 0 FROM {SERIES:ORDERS} s",

    "INSERT INTO OrderDetail (InvDetKey, InvKey, InvNomer, ProductKey, Description, Quantity, "
    "UnitPrice, Extention, Warehouse, ItemType, Status) "
    "SELECT n.m, 0, 'O' || n.o, n.p, 'Item number ' || n.p, n.m % 5 + 1, {PRICE:n.p}, "
    "(n.m % 5 + 1) * {PRICE:n.p}, 1, 2, CASE WHEN n.o % 10 = 0 THEN 1 ELSE 0 END "
    "FROM (SELECT s.i AS m, (s.i - 1) / {LINES_PER_ORDER} + 1 AS o, s.i * 6007 % {ITEMS} + 1 AS p "
    "FROM {SERIES:ORDER_LINES} s) n",

    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Status, Warehouse, OrdKey, "
    "TermPkey, Salesperson) "
    "SELECT s.i, {INVOICE_NUMBER:s.i}, {INVOICE_KIND:s.i}, s.i * 13 % {CUSTOMERS} + 1, "
    "{DAY:s.i * 3650 / {INVOICES}}, {INVOICE_STATUS:s.i}, 1, 0, 0, 'Clerk ' || (s.i % 5) "
    "FROM {SERIES:INVOICES} s",

    // Work orders' and transfers' lines carry a negative InvKey; every
    // twentieth line ships the order line of its number.
    "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, Description, Quantity, "
    "UnitPrice, Extention, OrdDetKey, Warehouse, ItemType, Status) "
    "SELECT n.j, CASE WHEN n.k % 1000 IN (0, 500) THEN -1 ELSE 0 END, {INVOICE_NUMBER:n.k}, n.p, "
    "'Item number ' || n.p, n.j % 7 + 1, {PRICE:n.p}, (n.j % 7 + 1) * {PRICE:n.p}, n.o, 1, 2, "
    "{INVOICE_STATUS:n.k} "
    "FROM (SELECT s.i AS j, (s.i - 1) / {LINES_PER_INVOICE} + 1 AS k, "
    "CASE WHEN s.i % 20 = 0 AND s.i / 20 <= {ORDER_LINES} THEN s.i / 20 ELSE 0 END AS o, "
    "CASE WHEN s.i % 20 = 0 AND s.i / 20 <= {ORDER_LINES} THEN (s.i / 20) * 6007 % {ITEMS} + 1 "
    "ELSE s.i * 7919 % {ITEMS} + 1 END AS p FROM {SERIES:INVOICE_LINES} s) n",

    "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Status, Warehouse, OrdKey, "
    "TermPkey, Salesperson) "
    "SELECT {INVOICES} + 1, 'BIG', 0, 1, {DAY:3650}, 0, 1, 0, 0, 'Clerk 0' FROM {SERIES:1} s",

    "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, Description, Quantity, "
    "UnitPrice, Extention, OrdDetKey, Warehouse, ItemType, Status) "
    "SELECT {INVOICE_LINES} + s.i, 0, 'BIG', s.i * 7919 % {ITEMS} + 1, "
    "'Item number ' || (s.i * 7919 % {ITEMS} + 1), s.i % 7 + 1, {PRICE:s.i * 7919 % {ITEMS} + 1}, "
    "(s.i % 7 + 1) * {PRICE:s.i * 7919 % {ITEMS} + 1}, 0, 1, 2, 0 FROM {SERIES:BIG_LINES} s",

    // One receipt in forty cancelled, one in 29 without a status.
    "INSERT INTO Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, Date, Status, POrdKey, "
    "TermsKey) "
    "SELECT s.i, 'R' || s.i, 0, s.i % {VENDORS} + 1, {DAY:s.i * 3650 / {RECEIPTS}}, "
    "{RECEIPT_STATUS:s.i}, 0, 0 FROM {SERIES:RECEIPTS} s",

    // One line in five hundred is a transfer's arrival.
    "INSERT INTO ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, "
    "ToDayReceiv, Quantity, Received, ReceivPrice, UnitPrice, Costs, Extention, Warehouse, Status, "
    "Transfer, POrdKey, POrdDetKey, ItemType) "
    "SELECT n.j, 'R' || n.r, n.p, 'IT' || n.p, 'Item number ' || n.p, n.j % 50 + 20, "
    "n.j % 50 + 20, n.j % 50 + 20, {COST:n.p}, {COST:n.p}, {COST:n.p}, (n.j % 50 + 20) * {COST:n.p}, "
    "1, {RECEIPT_STATUS:n.r}, CASE WHEN n.j % 500 = 0 THEN n.r ELSE 0 END, 0, 0, 2 "
    "FROM (SELECT s.i AS j, (s.i - 1) / {LINES_PER_RECEIPT} + 1 AS r, s.i * 4001 % {ITEMS} + 1 AS p "
    "FROM {SERIES:RECEIPT_LINES} s) n",
};

// The headers' totals from their lines (after the indexes are back).
const char *const totalRows[] = {
    "UPDATE Invoice SET SubTotal = t.Total, Total = t.Total, "
    "PaidAmount = CASE WHEN Invoice.InvKey % 4 = 0 THEN 0 ELSE t.Total END, "
    "BalanceDue = CASE WHEN Invoice.InvKey % 4 = 0 THEN t.Total ELSE 0 END "
    "FROM (SELECT InvNomer, SUM(Extention) AS Total FROM InvoiceDetail GROUP BY InvNomer) t "
    "WHERE Invoice.InvNomer = t.InvNomer",
    "UPDATE SOrder SET SubTotal = t.Total, Total = t.Total "
    "FROM (SELECT InvNomer, SUM(Extention) AS Total FROM OrderDetail GROUP BY InvNomer) t "
    "WHERE SOrder.InvNomer = t.InvNomer",
    "UPDATE Receiver SET Total = t.Total "
    "FROM (SELECT ReceiverNomer, SUM(Extention) AS Total FROM ReceiverDetail "
    "GROUP BY ReceiverNomer) t WHERE Receiver.ReceiverNomer = t.ReceiverNomer",
};

} // namespace

// The connection is held by reference, so it must outlive the generator.
CompanyGenerator::CompanyGenerator(db::Connection &connection, const CompanySize &size)
    : m_connection(connection)
    , m_size(size)
{
}

QString CompanyGenerator::expand(QString sql) const
{
    // Only the SERIES and DAY expansions differ by engine.
    const bool server = m_connection.engine() == db::Engine::Postgres;
    const struct
    {
        const char *name;
        int value;
    } sizes[] = {
        { "ITEMS", m_size.items },
        { "CUSTOMERS", m_size.customers },
        { "VENDORS", m_size.vendors },
        { "INVOICES", m_size.invoices },
        { "INVOICE_LINES", m_size.invoiceLines() },
        { "LINES_PER_INVOICE", m_size.linesPerInvoice },
        { "RECEIPTS", m_size.receipts },
        { "RECEIPT_LINES", m_size.receiptLines() },
        { "LINES_PER_RECEIPT", m_size.linesPerReceipt },
        { "ORDERS", m_size.orders },
        { "ORDER_LINES", m_size.orderLines() },
        { "LINES_PER_ORDER", m_size.linesPerOrder },
        { "BIG_LINES", m_size.bigInvoiceLines },
    };
    for (const auto &size : sizes) {
        // With 5000 items, {ITEMS} becomes 5000 and {SERIES:ITEMS} becomes {SERIES:5000} for the
        // pass below. Because sizes go first, {DAY:s.i * 3650 / {ORDERS}} becomes {DAY:s.i * 3650
        // / 200}, and no placeholder has braces inside it by the time it is filled.
        sql.replace(QStringLiteral("{%1}").arg(QLatin1String(size.name)), QString::number(size.value));
        sql.replace(QStringLiteral("{SERIES:%1}").arg(QLatin1String(size.name)),
            QStringLiteral("{SERIES:%1}").arg(size.value));
    }
    // Innermost placeholders first: {NAME:argument} whose argument holds no brace.
    const auto fill = [&sql](const QString &name, const auto &expansion) {
        const QString open = QStringLiteral("{%1:").arg(name);
        // Each search starts again from the beginning, because the replacement changes the string.
        // An expansion must not contain its own opening text, or the loop would never end.
        for (qsizetype at = sql.indexOf(open); at >= 0; at = sql.indexOf(open)) {
            // The argument ends at the first closing brace after the opening text, which is why an
            // argument may hold no brace.
            const qsizetype end = sql.indexOf(QLatin1Char('}'), at);
            const QString argument = sql.mid(at + open.size(), end - at - open.size());
            sql.replace(at, end - at + 1, expansion(argument));
        }
    };
    fill(QStringLiteral("SERIES"), [server](const QString &count) {
        // On PostgreSQL the series is bigint, so arithmetic on s.i such as s.i * 7919 is done in
        // 64 bits. On SQLite a recursive CTE counts from 1 to the count. Both forms yield a column
        // i, which the formulas read as s.i.
        return server ? QStringLiteral("(SELECT generate_series(1::bigint, %1) AS i)").arg(count)
                      : QStringLiteral("(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                       "WHERE i < %1) SELECT i FROM n)")
                            .arg(count);
    });
    fill(QStringLiteral("DAY"), [server](const QString &days) {
        // Days count from 2016-01-01 and the formulas spread rows over 3650 days; with 200 orders,
        // order 100 falls on day 100 * 3650 / 200 = 1825.
        return server ? QStringLiteral("(DATE '2016-01-01' + CAST(%1 AS integer))").arg(days)
                      : QStringLiteral("strftime('%Y-%m-%d 00:00:00', '2016-01-01', '+' || (%1) || ' days')")
                            .arg(days);
    });
    // Prices cycle in 400 steps from 1.25 to 100.75; item 1 and item 401 both sell at 1 * 0.25 + 1
    // = 1.25.
    fill(QStringLiteral("PRICE"), [](const QString &item) { return QStringLiteral("((%1) % 400 * 0.25 + 1)").arg(item); });
    // Costs are eighths starting from 0.5; item 10 costs 10 * 0.125 + 0.5 = 1.75.
    fill(QStringLiteral("COST"), [](const QString &item) { return QStringLiteral("((%1) % 400 * 0.125 + 0.5)").arg(item); });
    fill(QStringLiteral("INVOICE_NUMBER"), [](const QString &k) {
        // The prefix follows the key: 1000 gives W1000, 1500 gives T1500, 101 gives S101 and 102
        // gives I102.
        return QStringLiteral("(CASE WHEN %1 % 1000 = 0 THEN 'W' WHEN %1 % 1000 = 500 THEN 'T' "
                              "WHEN %1 % 100 = 1 THEN 'S' ELSE 'I' END || %1)")
            .arg(k);
    });
    fill(QStringLiteral("INVOICE_KIND"), [](const QString &k) {
        return QStringLiteral("CASE WHEN %1 % 1000 = 0 THEN 2 WHEN %1 % 1000 = 500 THEN 3 "
                              "WHEN %1 % 100 = 1 THEN 1 ELSE 0 END")
            .arg(k);
    });
    fill(QStringLiteral("INVOICE_STATUS"), [](const QString &k) {
        // The tests apply in order. Key 7 gets 2; key 3 gets NULL (3 % 37 = 3); key 5 gets 1 (5 %
        // 11 = 5); key 1 gets 0.
        return QStringLiteral("CASE WHEN %1 % 50 = 7 THEN 2 WHEN %1 % 37 = 3 THEN NULL "
                              "WHEN %1 % 11 = 5 THEN 1 ELSE 0 END")
            .arg(k);
    });
    fill(QStringLiteral("RECEIPT_STATUS"), [](const QString &r) {
        // Receipt 3 gets status 2, receipt 4 gets NULL (4 % 40 is not 3, but 4 % 29 = 4), and
        // receipt 1 gets 0.
        return QStringLiteral("CASE WHEN %1 % 40 = 3 THEN 2 WHEN %1 % 29 = 4 THEN NULL ELSE 0 END").arg(r);
    });
    return sql;
}

QStringList CompanyGenerator::insertStatements() const
{
    QStringList statements;
    // Each formula is expanded in the order of companyRows, where headers come before their lines.
    for (const char *row : companyRows)
        statements << expand(QString::fromLatin1(row));
    return statements;
}

QStringList CompanyGenerator::indexStatements(bool create) const
{
    // The writer produces index SQL in the connection's dialect.
    const schema::DdlWriter writer(m_connection.engine());
    QStringList statements;
    for (const FilledTable &filled : filledTables) {
        const schema::TableDef *table = schema::Schema::instance().table(QLatin1String(filled.name));
        // A listed table that the schema does not know is skipped.
        if (!table)
            continue;
        if (create) {
            // With create set, all of the table's indexes are made. Otherwise each is dropped
            // under the name the writer gives it, and IF EXISTS lets a missing index pass.
            statements << writer.createIndexes(*table);
            continue;
        }
        for (const QStringList &columns : table->indexes())
            statements << QStringLiteral("DROP INDEX IF EXISTS %1").arg(writer.indexName(*table, columns));
    }
    return statements;
}

bool CompanyGenerator::run(const QString &sql)
{
    if (m_connection.execute(sql))
        return true;
    // The error starts with up to 300 characters of the statement, so it shows which formula
    // broke.
    m_lastError = sql.left(300) + QStringLiteral(": ") + m_connection.errors().value(0).description;
    return false;
}

bool CompanyGenerator::runAll(const QStringList &statements)
{
    for (const QString &sql : statements) {
        // Stops at the first failure, which leaves that statement's error in m_lastError and runs
        // none of the later statements.
        if (!run(sql))
            return false;
    }
    return true;
}

bool CompanyGenerator::build()
{
    schema::DatabaseBuilder builder(m_connection);
    // build() makes the empty schema first, and fill() inserts into those tables.
    if (!builder.build()) {
        m_lastError = builder.lastError();
        return false;
    }
    return fill();
}

bool CompanyGenerator::fill()
{
    const bool server = m_connection.engine() == db::Engine::Postgres;
    // A file being generated needs no journal: a failure throws it away.
    if (!server && !runAll({ QStringLiteral("PRAGMA journal_mode = OFF"), QStringLiteral("PRAGMA synchronous = OFF"),
                       QStringLiteral("PRAGMA cache_size = -262144") }))
        return false;
    if (!m_connection.beginTransaction()) {
        m_lastError = m_connection.errors().value(0).description;
        return false;
    }
    // The indexes are dropped inside the same transaction, before the inserts, so the rows go in
    // with no index upkeep; a failure rolls both back and keeps the error that run() stored.
    if (!runAll(indexStatements(false)) || !runAll(insertStatements())) {
        m_connection.rollbackTransaction();
        return false;
    }
    if (!m_connection.commitTransaction()) {
        m_lastError = m_connection.errors().value(0).description;
        return false;
    }
    // afterFill runs after the commit, since VACUUM cannot run in a transaction block on
    // PostgreSQL.
    return afterFill();
}

bool CompanyGenerator::afterFill()
{
    const bool server = m_connection.engine() == db::Engine::Postgres;
    // The indexes as the program makes them at open, with the statistics.
    schema::IndexUpdater indexes(m_connection);
    // This remakes the indexes that fill() dropped; on failure the updater's error is kept.
    if (!indexes.update()) {
        m_lastError = indexes.lastError();
        return false;
    }
    // Invoices whose key divides by 4 are left unpaid: invoice 8 with lines summing to 40 gets
    // PaidAmount 0 and BalanceDue 40, while invoice 9 is marked fully paid.
    for (const char *sql : totalRows) {
        if (!run(QString::fromLatin1(sql)))
            return false;
    }
    // SQLite gets its journal and full synchronous writes back for the finished file, and needs no
    // sequence reset.
    if (!server)
        return runAll({ QStringLiteral("PRAGMA journal_mode = DELETE"), QStringLiteral("PRAGMA synchronous = FULL") });
    // The keys given here leave the identity sequences behind.
    for (const FilledTable &filled : filledTables) {
        // For Product this runs setval(pg_get_serial_sequence('product', 'productkey'), (SELECT
        // MAX(ProductKey) FROM Product)), so the next generated key follows the largest one given.
        if (!run(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT MAX(%3) FROM %4))")
                     .arg(QString::fromLatin1(filled.name).toLower(), QString::fromLatin1(filled.key).toLower(),
                         QLatin1String(filled.key), QLatin1String(filled.name))))
            return false;
    }
    // Index-only scans need the visibility map a vacuum writes.
    return run(QStringLiteral("VACUUM ANALYZE"));
}

} // namespace tiz::bench
