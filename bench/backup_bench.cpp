// Backup and restore of a database file of 100,000 items and 1,000,000
// invoice lines through the program's own commands, each against copying
// the file and compressing the copy with `gzip -6` in the same run
// (counter "ratio"; target: 3 or less for both). The Time column holds
// both; "command_s" and "copy_gzip_s" part them.
//
// The database (about 160 MB) is made once per run in some ten seconds:
// one transaction of prepared inserts with the schema's indexes in place.
//
// The plan of a server backup's restore from its table of contents (each
// index's table found by id among the entries it depends on) at the bound
// of 4,000 entries, against one of a company's size (400): counter
// "per_entry_ratio", the time per entry of the large one over the small
// one's (target: 2 or less; a search through the whole list per
// dependency makes it about 5).

#include "core/database/databasecommandhost.h"
#include "core/database/databasesettings.h"
#include "core/database/filebackup.h"
#include "core/database/serverrestore/dump/dumprestoreplan.h"
#include "db/databasebuilder.h"
#include "db/schemaversion.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/statement.h"
#include "platform/ui/responder.h"
#include "support/benchtiming.h"
#include "support/dumparchivewriter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr int kItems = 100'000;
constexpr int kLines = 1'000'000;
constexpr int kLinesPerInvoice = 20;

// The main window's side of the commands: nothing to dock or redraw here.
class QuietHost : public Module1::DatabaseCommandHost
{
public:
    void dockMainForm() override { }
    void resetTab() override { }
    void redockSelected() override { }
    void releaseDockedForm() override { }
    void redockReleased() override { }
    void selectFirstEntry() override { }
    void loadConnectionSettings(const QString &) override { }
    void setStatusText(const QString &) override { }
    void showProgress(int) override { }
    void hideProgress() override { }
    void setMainPanelVisible(bool) override { }
    void yield() override { }
};

bool fail(const char *what, const db::Connection &connection)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(connection.errors().value(0).description));
    return false;
}

// The program's schema with its default rows, then the company's own row
// (a backup holds a company database, as its restore checks), the items,
// the invoices and their lines in one transaction.
bool makeDatabase(const QString &path)
{
    db::Connection connection;
    if (!connection.open(db::ConnectionParameters::sqliteFile(path, true)))
        return fail("open", connection);
    schema::DatabaseBuilder builder(connection);
    if (!builder.createTables() || !builder.createViews() || !builder.addDefaultRows()) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(builder.lastError()));
        return false;
    }
    if (!connection.beginTransaction())
        return fail("begin", connection);
    if (!connection.execute(QStringLiteral("INSERT INTO Company (CompanyKey, CompanyName, TaxHead) VALUES (1, 'Bench & "
                                           "Co', ?)"),
                            { Value(schema::SchemaVersion::current().toText()) }))
        return fail("company", connection);
    db::Statement item = connection.prepare(QStringLiteral(
        "INSERT INTO Product (ProductCode, FullName, SalesPrice, ListPrice, Weight) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kItems; ++i) {
        if (!item.exec({Value(QStringLiteral("ITEM-%1").arg(i, 6, 10, QLatin1Char('0'))),
                        Value(QStringLiteral("Stock item number %1").arg(i)), Value(10 + i % 500 * 0.25),
                        Value(6 + i % 300 * 0.25), Value(i % 40 * 0.1)}))
            return fail("item", connection);
    }
    db::Statement invoice = connection.prepare(QStringLiteral(
        "INSERT INTO Invoice (InvNomer, TxnType, Date, Customer, Total, TermPkey, ShipMethod, Warehouse) "
        "VALUES (?, 0, ?, 1, ?, 1, 1, 1)"));
    db::Statement line = connection.prepare(QStringLiteral(
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, Quantity, UnitPrice, "
        "Extention, Serial, Warehouse) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1)"));
    for (int first = 0; first < kLines; first += kLinesPerInvoice) {
        const Value number(QStringLiteral("INV-%1").arg(first / kLinesPerInvoice + 1, 6, 10, QLatin1Char('0')));
        double total = 0;
        for (int i = first; i < first + kLinesPerInvoice; ++i) {
            const int product = i % kItems + 1;
            const double quantity = i % 9 + 1, price = 10 + product % 500 * 0.25;
            total += quantity * price;
            if (!line.exec({number, Value(product), Value(QStringLiteral("ITEM-%1").arg(product, 6, 10, QLatin1Char('0'))),
                            Value(QStringLiteral("Stock item number %1").arg(product)), Value(quantity), Value(price),
                            Value(quantity * price)}))
                return fail("line", connection);
        }
        if (!invoice.exec({number, Value(QDate(2020, 1, 1).addDays(first / kLinesPerInvoice % 1500)), Value(total)}))
            return fail("invoice", connection);
    }
    if (!connection.commitTransaction())
        return fail("commit", connection);
    return true;
}

// One application folder and one database for the whole run.
struct Setup
{
    test::TemporaryAppFolder folder;
    QString database = folder.filePath(QStringLiteral("Invent.idb"));
    QString archive = folder.filePath(QStringLiteral("C_Invent.zip"));
    QString restored = folder.filePath(QStringLiteral("Restored.idb"));
    bool ready = false;

    Setup()
    {
        const auto start = Clock::now();
        ready = makeDatabase(database)
                && Module1::DatabaseSettings::putPath(QStringLiteral("Database"), database);
        std::fprintf(stderr, "database of %lld MB made in %.1f s\n",
                     QFile(database).size() / 1'000'000, secondsSince(start));
    }
};

Setup &setup()
{
    static Setup instance;
    return instance;
}

// The yardstick: a plain copy of the file, compressed by gzip at level 6.
double copyAndGzip(const Setup &s)
{
    const QString copy = s.folder.filePath(QStringLiteral("copy.idb"));
    const QString packed = copy + QStringLiteral(".gz");
    QFile::remove(copy);
    QFile::remove(packed);
    const auto start = Clock::now();
    QFile::copy(s.database, copy);
    QProcess gzip;
    gzip.setStandardOutputFile(packed);
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-6"), QStringLiteral("-c"), copy});
    gzip.waitForFinished(-1);
    const double seconds = secondsSince(start);
    QFile::remove(copy);
    QFile::remove(packed);
    return seconds;
}

void report(benchmark::State &state, double command, double yardstick)
{
    state.counters["command_s"] = command / double(state.iterations());
    state.counters["copy_gzip_s"] = yardstick / double(state.iterations());
    state.counters["ratio"] = command / yardstick;  // target: 3 or less
}

void BackupDatabaseFile(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    test::ScriptedResponder responder;
    QuietHost host;
    double command = 0, yardstick = 0;
    for (auto _ : state) {
        QFile::remove(s.archive);  // no question about replacing it
        responder.answerFile(s.archive);
        const auto start = Clock::now();
        Module1::BackupDatabaseFile(host);
        command += secondsSince(start);
        yardstick += copyAndGzip(s);
    }
    // The command tells the user where the backup went, and nothing else.
    const QString told = QStringLiteral("The database %1 Backup Successfully to %2").arg(s.database, s.archive);
    bool toldOnlySuccess = true;
    for (const ui::MessageRequest &message : responder.messages())
        toldOnlySuccess = toldOnlySuccess && message.prompt == told;
    if (!toldOnlySuccess || !QFile::exists(s.archive))
        state.SkipWithError(qPrintable(QStringLiteral("the backup failed: ") + responder.lastPrompt()));
    report(state, command, yardstick);
}
BENCHMARK(BackupDatabaseFile)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void RestoreDatabaseFile(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ready || !QFile::exists(s.archive)) {
        state.SkipWithError("no backup to restore (run the backup benchmark first)");
        return;
    }
    test::ScriptedResponder responder;
    QuietHost host;
    double command = 0, yardstick = 0;
    for (auto _ : state) {
        QFile::remove(s.restored);  // no question about replacing it
        responder.answerFile(s.archive);
        responder.answerFile(s.restored);
        responder.answerMessage(ui::vbOK);  // "... Restored Successfully to ..."
        const auto start = Clock::now();
        Module1::RestoreDatabaseFile(host);
        command += secondsSince(start);
        yardstick += copyAndGzip(s);
    }
    if (!responder.lastPrompt().contains(QLatin1String("Restored Successfully"))
        || QFile(s.restored).size() != QFile(s.database).size())
        state.SkipWithError(qPrintable(QStringLiteral("the restore failed: ") + responder.lastPrompt()));
    report(state, command, yardstick);
}
BENCHMARK(RestoreDatabaseFile)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// A table of contents of `count` entries: a table for every four, each
// other entry an index depending on the last eight entries (as a crafted
// one may), then on its table.
QString tableOfContents(const QTemporaryDir &folder, int count)
{
    using Writer = test::DumpArchiveWriter;
    QList<Writer::Entry> entries;
    for (int id = 1; id <= count; ++id) {
        Writer::Entry entry;
        entry.id = id;
        entry.schema = QStringLiteral("public");
        const int table = id - (id - 1) % 4;
        if (id == table) {
            entry.kind = QStringLiteral("TABLE");
            entry.name = QStringLiteral("t%1").arg(id);
        } else {
            entry.kind = QStringLiteral("INDEX");
            entry.name = QStringLiteral("ix_t%1_%2").arg(table).arg(id);
            entry.definition = QStringLiteral("CREATE INDEX %1 ON public.t%2 USING btree (c);\n").arg(entry.name).arg(table);
            for (int last = 0; last < 8; ++last)
                entry.dependencies << count - last;
            entry.dependencies << table;
        }
        entries << entry;
    }
    const QString path = folder.filePath(QStringLiteral("contents-%1.dat").arg(count));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(Writer::archive(true, entries, {}));
    return path;
}

// Seconds to plan the restore of the table of contents at `path`, `times`
// times; no value when it cannot be read.
std::optional<double> planned(const QString &path, int times)
{
    QString problem;
    const std::optional<Module1::DumpTableOfContents> contents = Module1::DumpTableOfContents::read(path, &problem);
    if (!contents)
        return std::nullopt;
    const auto start = Clock::now();
    for (int i = 0; i < times; ++i)
        // Refused (no company's), after every entry is judged.
        benchmark::DoNotOptimize(Module1::DumpRestorePlan::of(*contents, &problem));
    return secondsSince(start);
}

void PlanTableOfContentsAtTheBound(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString large = tableOfContents(folder, 4000);
    const QString company = tableOfContents(folder, 400);
    double largeSeconds = 0, companySeconds = 0;
    for (auto _ : state) {
        const std::optional<double> largeTime = planned(large, 1);
        const std::optional<double> companyTime = planned(company, 10);
        if (!largeTime || !companyTime) {
            state.SkipWithError("the table of contents could not be read");
            return;
        }
        largeSeconds += *largeTime;
        companySeconds += *companyTime / 10;
    }
    state.counters["per_entry_ratio"] = (largeSeconds / 4000) / (companySeconds / 400);
}
BENCHMARK(PlanTableOfContentsAtTheBound)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
