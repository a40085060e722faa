// Taking over a sibling edition's Access file: 2,000 sales orders (one line
// each), 2,000 invoices with 10,000 lines, 1,000 receipts (two lines each)
// and 2,000 customer payments (one application each), with their 300
// customers, 100 vendors and 500 items, copied into a fresh database file in
// one transaction, against the best hand-written reading of the same tables:
// libmdb alone, every column bound, every row fetched. Counter "ratio": the
// takeover over the reading, in CPU seconds (of this process, and for the
// takeover of its reading program too, reader_cpu_s), measured in the same
// run; the wall-clock figures beside it. The keys the reading saw are
// compared, table by table, with the source keys the copied rows carry.

#include "db/databasebuilder.h"
#include "exchange/sibling/mdbsource.h"
#include "exchange/sibling/siblingcopy.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "siblingfixture.h"
#include "support/benchtiming.h"
#include "support/cputime.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

extern "C" {
#include <mdbtools.h>
}

using namespace tiz;

namespace {

// The file is read by the reading program the build made beside the program.
const bool builtMdbReaderUsed = [] {
    // The initializer runs when this file's statics are set up, before any benchmark runs, so
    // every MdbSource::open below reads through the reading program the build put beside this one.
    sibling::MdbSource::setReaderProgram(QStringLiteral(TIZ_BUILT_MDB_READER));
    return true;
}();

using bench::Clock;
using bench::childCpuSeconds;
using bench::processCpuSeconds;
using bench::secondsSince;
using testsupport::SiblingRow;

// The sizes set the generated rows and the checks. Foreign keys wrap by modulo, so order 300 goes
// to customer 300 % 300 + 1 = 1 and order 299 to customer 300; kInvoices * kLinesPerInvoice gives
// the 10,000 invoice lines that sameKeys counts.
constexpr int kCustomers = 300;
constexpr int kVendors = 100;
constexpr int kItems = 500;
constexpr int kOrders = 2000;
constexpr int kInvoices = 2000;
constexpr int kLinesPerInvoice = 5;
constexpr int kReceipts = 1000;
constexpr int kPayments = 2000;

// Pairs a table with the column holding its source key. readThroughLibmdb uses it to pick the
// column it keeps, and sameKeys uses it to pick the destination tables whose UserKey it compares.
struct KeyedTable
{
    const char *table;
    const char *sourceKey; // the source rows' own key, carried in UserKey here
};

// Only these seven tables are compared key by key. SOrder and Invoice both use InvKey. Detail
// tables have no entry, and of them only the invoice lines are checked, by count.
constexpr KeyedTable kKeyedTables[] = {
    { "Customer", "CustomerKey" }, { "Vendor", "VendorKey" }, { "Product", "ProductKey" },
    { "SOrder", "InvKey" }, { "Invoice", "InvKey" }, { "Receiver", "ReceiverKey" }, { "Payment", "PaymentKey" },
};

// The sixteen tables the libmdb reading walks. Tables that fillSibling gives no rows, such as
// Company, POrder and PaymentVen, are read too, and a table missing from the file makes the whole
// reading return false.
constexpr const char *kCopiedTables[] = { "Company", "Vendor", "Customer", "Product", "SOrder", "OrderDetail",
    "Invoice", "InvoiceDetail", "POrder", "POrderDetail", "Receiver", "ReceiverDetail", "PaymentVen",
    "PaymentDetailVen", "Payment", "PaymentDetail" };

// i % 340 keeps every date inside 2026: i = 345 gives 5 days, so 6 January.
QDateTime dayOf(int i)
{
    return QDate(2026, 1, 1).addDays(i % 340).startOfDay();
}

// Builds every table's rows in memory and hands them to the fixture. Nothing reaches a file until
// fixture.write.
void fillSibling(testsupport::SiblingFixture &fixture)
{
    std::vector<SiblingRow> customers, vendors, items, orders, orderLines, invoices, invoiceLines, receipts,
        receiptLines, payments, applications;
    // Customer and vendor names carry non-ASCII letters (Ä, €), so the copy also has to convert
    // text that is not plain ASCII.
    for (int i = 1; i <= kCustomers; ++i)
        customers.push_back({ { "CustomerKey", Value(i) }, { "CustomNomer", Value(QStringLiteral("C%1").arg(i)) },
            { "CompanyName", Value(QStringLiteral("Customer Ä %1").arg(i)) },
            { "BillingAddress1", Value(QStringLiteral("%1 Main Street").arg(i)) } });
    for (int i = 1; i <= kVendors; ++i)
        vendors.push_back({ { "VendorKey", Value(i) }, { "VendorNomer", Value(QStringLiteral("V%1").arg(i)) },
            { "CompanyName", Value(QStringLiteral("Vendor € %1").arg(i)) } });
    for (int i = 1; i <= kItems; ++i)
        items.push_back({ { "ProductKey", Value(i) }, { "ProductCode", Value(QStringLiteral("P%1").arg(i)) },
            { "InvDescription", Value(QStringLiteral("Item %1 for sale").arg(i)) },
            { "ListPrice", Value(1.25 * (i % 40 + 1)) }, { "YourCost", Value(0.75 * (i % 40 + 1)) } });
    const QStringList terms = { "Net 30", "Net 15", "Cash", "Due on receipt" };
    for (int i = 1; i <= kOrders; ++i) {
        const QString number = QStringLiteral("SO%1").arg(i);
        // Order keys 1..2000 map onto customers 1..300 through i % kCustomers + 1. Terms cycle
        // through the four strings by i % 4.
        orders.push_back({ { "InvKey", Value(i) }, { "InvNomer", Value(number) }, { "Customer", Value(i % kCustomers + 1) },
            { "Date", Value(dayOf(i)) }, { "Terms", Value(terms[i % 4]) }, { "Total", Value(10.0 + i % 50) } });
        // Each order has exactly one line, and that line's InvDetKey equals its order's InvKey.
        orderLines.push_back({ { "InvDetKey", Value(i) }, { "InvKey", Value(i) }, { "InvNomer", Value(number) },
            { "ProductKey", Value(i % kItems + 1) }, { "Quantity", Value(2.0) }, { "UnitPrice", Value(5.0) },
            { "Extention", Value(10.0) } });
    }
    for (int i = 1; i <= kInvoices; ++i) {
        const QString number = QStringLiteral("INV%1").arg(i);
        // OrdKey ties invoice i to order i. BalanceDue is zero on every third invoice: i = 3 gives
        // 0.0, i = 4 gives 50.0.
        invoices.push_back({ { "InvKey", Value(i) }, { "InvNomer", Value(number) }, { "Customer", Value(i % kCustomers + 1) },
            { "Date", Value(dayOf(i)) }, { "Terms", Value(terms[i % 4]) }, { "OrdKey", Value(i) },
            { "Total", Value(50.0) }, { "BalanceDue", Value(i % 3 == 0 ? 0.0 : 50.0) } });
        for (int l = 0; l < kLinesPerInvoice; ++l)
            invoiceLines.push_back({ { "InvDetKey", Value((i - 1) * kLinesPerInvoice + l + 1) }, { "InvKey", Value(i) },
                { "InvNomer", Value(number) }, { "ProductKey", Value((i + l) % kItems + 1) },
                { "Description", Value(QStringLiteral("Line %1").arg(l)) }, { "Quantity", Value(1.0) },
                { "UnitPrice", Value(10.0) }, { "Extention", Value(10.0) }, { "OrdDetKey", Value(l == 0 ? i : 0) } });
    }
    for (int i = 1; i <= kReceipts; ++i) {
        const QString number = QStringLiteral("R%1").arg(i);
        receipts.push_back({ { "ReceiverKey", Value(i) }, { "ReceiverNomer", Value(number) },
            { "Vendor", Value(i % kVendors + 1) }, { "Date", Value(dayOf(i)) }, { "Total", Value(30.0) } });
        // Receipt lines have no key of their own. They belong to their receipt only through
        // ReceiverNomer.
        for (int l = 0; l < 2; ++l)
            receiptLines.push_back({ { "ReceiverNomer", Value(number) }, { "ProductKey", Value((i + l) % kItems + 1) },
                { "Quantity", Value(3.0) }, { "UnitPrice", Value(5.0) }, { "Extention", Value(15.0) } });
    }
    const QStringList methods = { "Check", "Cash", "Visa" };
    for (int i = 1; i <= kPayments; ++i) {
        const QString number = QStringLiteral("PAY%1").arg(i);
        payments.push_back({ { "PaymentKey", Value(i) }, { "PaymentNomer", Value(number) },
            { "Customer", Value(i % kCustomers + 1) }, { "PaymentKind", Value(methods[i % 3]) },
            { "Total", Value(50.0) }, { "PaidAmount", Value(50.0) }, { "DatePaid", Value(dayOf(i)) } });
        // Payment i is applied in full (50.0) to invoice i, naming it both by InvKey and by its
        // "INV" number.
        applications.push_back({ { "InvKey", Value(i) }, { "Payment", Value("Invoice") },
            { "PaymentNomer", Value(number) }, { "InvNomer", Value(QStringLiteral("INV%1").arg(i)) },
            { "PaidAmount", Value(50.0) } });
    }
    // Each table's rows are handed over separately. A table added by addAllTables but not named
    // here stays empty.
    fixture.setRows(QStringLiteral("Customer"), customers);
    fixture.setRows(QStringLiteral("Vendor"), vendors);
    fixture.setRows(QStringLiteral("Product"), items);
    fixture.setRows(QStringLiteral("SOrder"), orders);
    fixture.setRows(QStringLiteral("OrderDetail"), orderLines);
    fixture.setRows(QStringLiteral("Invoice"), invoices);
    fixture.setRows(QStringLiteral("InvoiceDetail"), invoiceLines);
    fixture.setRows(QStringLiteral("Receiver"), receipts);
    fixture.setRows(QStringLiteral("ReceiverDetail"), receiptLines);
    fixture.setRows(QStringLiteral("Payment"), payments);
    fixture.setRows(QStringLiteral("PaymentDetail"), applications);
}

// Opens a SQLite file at path and gives it the schema and default rows. It returns false on the
// first failing step, and on success the connection stays open for the caller.
bool newCompany(db::Connection &connection, const QString &path)
{
    if (!connection.open(db::ConnectionParameters::sqliteFile(path, true)))
        return false;
    schema::DatabaseBuilder builder(connection);
    return builder.createTables() && builder.addDefaultRows();
}

// The yardstick: every copied table read through libmdb, each column bound,
// each row fetched; the source keys of the keyed tables kept for checking.
bool readThroughLibmdb(const QString &path, QHash<QString, QList<long long>> *keys, long long *rows)
{
    // mdb_read_catalog loads the table list that mdb_read_table_by_name searches below.
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        return false;
    // Each column's bound buffer is MDB_BIND_SIZE bytes. The static vector keeps its storage
    // between calls and is refilled for each table.
    static std::vector<std::vector<char>> buffers;
    *rows = 0;
    for (const char *name : kCopiedTables) {
        QByteArray tableName(name);
        MdbTableDef *table = mdb_read_table_by_name(mdb, tableName.data(), MDB_TABLE);
        if (!table || !mdb_read_columns(table))
            return false;
        // The buffers are sized before binding, because mdb_fetch_row writes into the bound
        // pointers. Reassigning them for the next table is harmless, since the previous table def
        // has been freed by then.
        buffers.assign(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        int keyColumn = -1;
        for (unsigned int i = 0; i < table->num_cols; ++i) {
            // Binding numbers columns from 1, while table->columns is indexed from 0.
            mdb_bind_column(table, static_cast<int>(i + 1), buffers[i].data(), nullptr);
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            // The column name is matched without regard to case. For a table not in kKeyedTables,
            // keyColumn stays -1, and rows are only counted.
            for (const KeyedTable &keyed : kKeyedTables)
                if (qstrcmp(keyed.table, name) == 0 && qstricmp(keyed.sourceKey, column->name) == 0)
                    keyColumn = static_cast<int>(i);
        }
        mdb_rewind_table(table);
        // operator[] creates the entry even for an unkeyed table, so keys holds an empty list for
        // each of the sixteen tables.
        QList<long long> &tableKeys = (*keys)[QString::fromLatin1(name)];
        while (mdb_fetch_row(table)) {
            ++*rows;
            if (keyColumn >= 0)
                tableKeys << QByteArray(buffers[static_cast<size_t>(keyColumn)].data()).toLongLong();
        }
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return true;
}

// keys is taken by value because each list is sorted in place. Comparing whole QLists means
// duplicate keys and order count, so both sides are sorted ascending.
bool sameKeys(db::Connection &connection, QHash<QString, QList<long long>> keys, QString *difference)
{
    for (const KeyedTable &keyed : kKeyedTables) {
        const QString table = QString::fromLatin1(keyed.table);
        // UserKey > 0 leaves out destination rows that carry no positive source key.
        db::Statement query = connection.prepare(QStringLiteral("SELECT UserKey FROM %1 WHERE UserKey > 0 ORDER BY UserKey").arg(table));
        if (!query.exec())
            return false;
        QList<long long> copied;
        while (query.next())
            copied << query.value(0).toInteger();
        QList<long long> read = keys.value(table);
        std::sort(read.begin(), read.end());
        // The message gives only the two counts. Equal counts with different keys still fail here,
        // but they show as equal numbers.
        if (copied != read) {
            *difference = QStringLiteral("%1: %2 rows read, %3 copied").arg(table).arg(read.size()).arg(copied.size());
            return false;
        }
    }
    // Invoice lines are checked by count alone: 2,000 × 5 = 10,000.
    const long long lines = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail")).toInteger();
    if (lines != kInvoices * kLinesPerInvoice) {
        *difference = QStringLiteral("%1 invoice lines copied").arg(lines);
        return false;
    }
    return true;
}

void BM_TakeOverSiblingFile(benchmark::State &state)
{
    QTemporaryDir folder;
    db::Connection shapes;
    // The shapes database only supplies table shapes to the fixture. The sibling file is written
    // once, outside the timed loop.
    if (!newCompany(shapes, folder.filePath(QStringLiteral("shapes.idb")))) {
        state.SkipWithError("no database for the table shapes");
        return;
    }
    testsupport::SiblingFixture fixture(shapes);
    fixture.addAllTables();
    fillSibling(fixture);
    const QString source = folder.filePath(QStringLiteral("sibling.mdb"));
    // write answers an error text, which is empty on success.
    const QString written = fixture.write(source);
    if (!written.isEmpty()) {
        state.SkipWithError(("the generated file: " + written).toStdString().c_str());
        return;
    }
    // The figures are summed over rounds and divided by round at the end. With Iterations(1),
    // round ends at 1.
    double copySeconds = 0, readSeconds = 0, copyCpu = 0, readCpu = 0, readerCpuTotal = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        db::Connection destination;
        // Each round gets a fresh destination file named after its round number, so no round
        // copies onto an earlier round's rows.
        if (!newCompany(destination, folder.filePath(QStringLiteral("taken%1.idb").arg(round)))) {
            state.SkipWithError("no destination database");
            return;
        }
        QString error;
        const auto copyStart = Clock::now();
        const double copyCpuStart = processCpuSeconds(), readerCpuStart = childCpuSeconds();
        {
            // The block destroys the source and the copier before the child's CPU is sampled
            // below.
            std::unique_ptr<sibling::MdbSource> mdb = sibling::MdbSource::open(source, &error);
            if (!mdb) {
                state.SkipWithError(("the file did not open: " + error).toStdString().c_str());
                return;
            }
            db::Transaction transaction(destination);
            sibling::SiblingCopy copier(*mdb, destination);
            // The whole copy commits in one transaction. When commit fails, error may still be
            // empty.
            if (!copier.copyAll(&error) || !transaction.commit()) {
                state.SkipWithError(("the takeover failed: " + error).toStdString().c_str());
                return;
            }
        }
        // The file's reading, in the reading program, is the takeover's work too.
        const double readerCpu = childCpuSeconds() - readerCpuStart;
        // The takeover's CPU is this process's CPU plus the reading program's CPU: 0.4 s here and
        // 0.2 s in the reader count as 0.6 s.
        copyCpu += processCpuSeconds() - copyCpuStart + readerCpu;
        readerCpuTotal += readerCpu;
        copySeconds += secondsSince(copyStart);

        QHash<QString, QList<long long>> keys;
        long long rows = 0;
        const auto readStart = Clock::now();
        const double readCpuStart = processCpuSeconds();
        // The libmdb reading is timed after the takeover in the same round, on the same source
        // file.
        if (!readThroughLibmdb(source, &keys, &rows)) {
            state.SkipWithError("libmdb could not read the file");
            return;
        }
        readCpu += processCpuSeconds() - readCpuStart;
        readSeconds += secondsSince(readStart);
        QString difference;
        if (!sameKeys(destination, keys, &difference)) {
            state.SkipWithError(("the copy differs from the reading: " + difference).toStdString().c_str());
            return;
        }
        // The row count covers all sixteen tables. The rows fillSibling makes add up to 23,900 on
        // their own.
        state.counters["rows"] = static_cast<double>(rows);
    }
    state.counters["takeover_s"] = copySeconds / round;
    state.counters["libmdb_s"] = readSeconds / round;
    state.counters["takeover_cpu_s"] = copyCpu / round;
    state.counters["reader_cpu_s"] = readerCpuTotal / round;
    state.counters["libmdb_cpu_s"] = readCpu / round;
    // wall_ratio uses wall seconds. ratio uses CPU seconds: 0.6 s of takeover over 0.2 s of
    // reading gives 3.0.
    state.counters["wall_ratio"] = copySeconds / readSeconds;
    state.counters["ratio"] = copyCpu / readCpu;
}
// UseRealTime makes the reported time wall-clock. The ratios come from the counters.
BENCHMARK(BM_TakeOverSiblingFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
