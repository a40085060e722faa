// Appending 100,000 items of 14 columns from a CSV file into a fresh
// database through the import window (the file read into the unshown
// window's rows, then the run), against the sqlite3 shell's own
// `.import --csv --skip 1` of the same file into a table with the same
// columns and indexes. Counter "ratio": the window over the shell, measured
// in the same run, on CPU seconds (on a shared machine the wall clock mostly
// measures waiting for a CPU; both sides are SQLite work on this machine;
// the window's include its reading program's, reader_cpu_s) with the
// wall-clock figures beside it; the two tables are compared row for row.
//
// Beside it: 60,000 items updated from an .xls sheet (a BIFF sheet ends at
// 65,536 rows) through the window, against one prepared UPDATE per row in
// one transaction, compared row for row as well.

#include "db/databasebuilder.h"
#include "exchange/sheetimport/child/childsheetsource.h"
#include "exchange/sheetimport/frmimport.h"
#include "exchange/sheetimport/importkinds.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/responder.h"
#include "support/benchtiming.h"
#include "support/cputime.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

// Rows written after the header of the CSV. The window's pbAdd must equal this count after the
// import.
constexpr int kAppendedItems = 100000;
// Products seeded into both Product and HandUpdate each round, and rows written to the sheet below
// its header.
constexpr int kUpdatedItems = 60000;
using bench::Clock;
using bench::childCpuSeconds;
using bench::processCpuSeconds;
using bench::secondsSince;

// The workbooks are read by the reading program the build made beside the
// program.
const bool builtSheetReaderUsed = [] {
    // Runs during static initialization, so every window in either benchmark uses this reader
    // program.
    sheetimport::ChildSheetSource::setReaderProgram(QStringLiteral(TIZ_BUILT_SHEET_READER));
    return true;
}();

// Header of the CSV, and the column list of ShellImport and of the row comparison. The order
// matches each CSV line's fields, so the shell's positional import lines them up.
const char *const kCsvColumns = "ProductName,InvDescription,ProductCode,PODescription,YourCost,ListPrice,"
                                "SalesPrice,Weight,KeyCode,MaxQuantity,MinQuantity,TargetQuantity,Comments,FullName";

// Builds the whole file in memory and writes it once. An empty path is returned if the file cannot
// be opened. For i = 100 the numbers are 1.75, 7.5, 20, 0.9, Dept 2, 100, 1 and 11.
QString itemsCsv(const QString &folder)
{
    const QString path = folder + QStringLiteral("/items.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = QByteArray(kCsvColumns) + "\n";
    for (int i = 0; i < kAppendedItems; ++i)
        text += QStringLiteral("Item %1,\"Sales text %1, large\",C%1,Purchase text %1,%2,%3,%4,%5,Dept %6,%7,%8,%9,"
                               "Note %1,Item %1\n")
                    .arg(i)
                    .arg(1 + i % 97 * 0.25)
                    .arg(2 + i % 89 * 0.5)
                    .arg(3 + i % 83)
                    .arg(i % 13 * 0.1)
                    .arg(i % 7)
                    .arg(100 + i % 5)
                    .arg(i % 3)
                    .arg(10 + i % 11)
                    .toUtf8();
    file.write(text);
    return path;
}

bool openCompany(db::Connection &connection, const QString &path)
{
    // Returns false at the first failing step: open, table creation or default rows.
    if (!connection.open(db::ConnectionParameters::sqliteFile(path, true)))
        return false;
    schema::DatabaseBuilder builder(connection);
    return builder.createTables() && builder.addDefaultRows();
}

// The shell's table: the 14 columns with Product's declared types, and
// every index of Product that covers only those columns.
bool createYardstickTable(db::Connection &connection)
{
    // Each column takes the declared type of the same-named Product column, matched
    // case-insensitively. A column absent from Product gets empty type text.
    const QStringList columns = QString::fromLatin1(kCsvColumns).split(QLatin1Char(','));
    QStringList declared;
    for (const QString &column : columns) {
        const Value type = connection.scalar(
            QStringLiteral("SELECT type FROM pragma_table_info('Product') WHERE name = ? COLLATE NOCASE"), { Value(column) });
        declared << column + QLatin1Char(' ') + type.toText() + QStringLiteral(" COLLATE NOCASE");
    }
    if (!connection.execute(QStringLiteral("CREATE TABLE ShellImport (%1)").arg(declared.join(QStringLiteral(", ")))))
        return false;
    // origin 'c' keeps only indexes made by CREATE INDEX. group_concat lists each index's columns
    // as "a, b".
    db::Statement indexes = connection.prepare(QStringLiteral(
        "SELECT il.name, group_concat(ii.name, ', ') FROM pragma_index_list('Product') il, "
        "pragma_index_info(il.name) ii WHERE il.origin = 'c' GROUP BY il.name"));
    if (!indexes.exec())
        return false;
    // Statements are collected first and run only after the index query has finished stepping.
    QStringList statements;
    while (indexes.next()) {
        const QStringList covered = indexes.value(1).toText().split(QStringLiteral(", "));
        bool inside = true;
        for (const QString &column : covered)
            inside = inside && columns.contains(column, Qt::CaseInsensitive);
        // An index that covers any column outside the CSV is left out. The shell_ prefix keeps the
        // copied index names distinct from Product's in the same database.
        if (inside)
            statements << QStringLiteral("CREATE INDEX shell_%1 ON ShellImport (%2)")
                              .arg(indexes.value(0).toText(), indexes.value(1).toText());
    }
    for (const QString &statement : statements)
        if (!connection.execute(statement))
            return false;
    return true;
}

// Every row of both tables in the same order, compared value by value.
bool sameRows(db::Connection &connection, const QString &columns, const QString &left, const QString &right,
              QString *difference)
{
    // Both sides are ordered by ProductName. Names in both benchmarks are "Item n", one per row,
    // which pairs rows one to one.
    db::Statement a = connection.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ProductName").arg(columns, left));
    db::Statement b = connection.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ProductName").arg(columns, right));
    // A failed query returns false and leaves *difference unchanged.
    if (!a.exec() || !b.exec())
        return false;
    int rows = 0;
    while (true) {
        const bool more = a.next();
        // Both cursors step together. If only one has a row, the tables hold different row counts.
        if (more != b.next()) {
            *difference = QStringLiteral("the tables hold different numbers of rows");
            return false;
        }
        if (!more)
            break;
        ++rows;
        // Values are compared as text, so only the text form of each value counts, not its storage
        // type.
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.value(c).toText() != b.value(c).toText()) {
                *difference = QStringLiteral("row %1, %2: %3 against %4")
                                  .arg(rows)
                                  .arg(a.column(c).name, a.value(c).toText(), b.value(c).toText());
                return false;
            }
    }
    return true;
}

// Configured from the Product import kind. The spreadsheet flag chooses pbUpdXls, the select and
// spreadsheet mode. The caller still has to call load before importing.
std::unique_ptr<frmImport> importWindow(db::Connection &connection, const QString &file, bool spreadsheet)
{
    const auto *kind = sheetimport::findImportKind(QStringLiteral("Product"));
    auto window = std::make_unique<frmImport>(connection);
    window->pbUpdXls = spreadsheet ? 1 : 0;
    window->pbRegim = QStringLiteral("Product");
    window->pbKeyField = QLatin1String(kind->keyField);
    window->pbSQLseek = QLatin1String(kind->seekSql);
    window->pbSQLstring = kind->selectOf(spreadsheet);
    window->pbFileName = file;
    if (spreadsheet)
        window->showSpreadsheetMode();
    return window;
}

void BM_AppendItemsFromCsv(benchmark::State &state)
{
    test::TemporaryAppFolder app;
    test::ScriptedResponder responder;
    // Every message the window shows is answered vbYes, so no question stops the import.
    responder.setDefaultMessageAnswer(ui::vbYes);
    QTemporaryDir folder;
    const QString csv = itemsCsv(folder.path());
    double windowSeconds = 0, shellSeconds = 0, loadSeconds = 0, windowCpu = 0, shellCpu = 0, readerCpuTotal = 0;
    int round = 0;
    for (auto _ : state) {
        // A new database file each round, so Product holds only the default rows and ShellImport
        // starts empty.
        const QString path = folder.filePath(QStringLiteral("round%1.db").arg(++round));
        db::Connection connection;
        if (csv.isEmpty() || !openCompany(connection, path) || !createYardstickTable(connection)) {
            state.SkipWithError("no database");
            return;
        }
        // Window time covers creating the window, loading the file and importing. load_s stops
        // after load.
        const Clock::time_point start = Clock::now();
        const double cpuStart = processCpuSeconds(), readerStart = childCpuSeconds();
        auto window = importWindow(connection, csv, false);
        QString error;
        if (!window->load(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        loadSeconds += secondsSince(start);
        window->cmdImport_Click();
        windowSeconds += secondsSince(start);
        // The file's reading, in the reading program, is the window's work too.
        const double readerCpu = childCpuSeconds() - readerStart;
        // Own CPU plus the reading program's, measured as reaped children's CPU over the window's
        // work.
        windowCpu += processCpuSeconds() - cpuStart + readerCpu;
        readerCpuTotal += readerCpu;
        if (window->pbAdd != kAppendedItems) {
            state.SkipWithError("the window did not append every item");
            return;
        }

        const Clock::time_point shellStart = Clock::now();
        const double childStart = childCpuSeconds();
        // The sqlite3 shell imports into the same file while this connection stays open. --skip 1
        // skips the header row. Its CPU is measured as child CPU around the call.
        const int status = QProcess::execute(QStringLiteral("sqlite3"),
            { path, QStringLiteral(".import --csv --skip 1 %1 ShellImport").arg(csv) });
        shellSeconds += secondsSince(shellStart);
        shellCpu += childCpuSeconds() - childStart;
        QString difference;
        if (status != 0 || !sameRows(connection, QString::fromLatin1(kCsvColumns), QStringLiteral("Product"),
                                     QStringLiteral("ShellImport"), &difference)) {
            state.SkipWithError(("the shell's table differs: " + difference).toStdString().c_str());
            return;
        }
    }
    // Per-round averages. For example, 6 s of window CPU against 2 s of shell CPU gives ratio 3.
    state.counters["window_s"] = windowSeconds / round;
    state.counters["sqlite3_s"] = shellSeconds / round;
    state.counters["load_s"] = loadSeconds / round;
    state.counters["window_cpu_s"] = windowCpu / round;
    state.counters["reader_cpu_s"] = readerCpuTotal / round;
    state.counters["sqlite3_cpu_s"] = shellCpu / round;
    state.counters["wall_ratio"] = windowSeconds / shellSeconds;
    state.counters["ratio"] = windowCpu / shellCpu;
}
BENCHMARK(BM_AppendItemsFromCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const char *kPerlSheet = R"(
use strict; use Spreadsheet::WriteExcel;
my $book = Spreadsheet::WriteExcel->new($ARGV[0]) or die;
my $sheet = $book->add_worksheet('Items');
$sheet->write_string(0, 0, 'Name'); $sheet->write_string(0, 1, 'Price'); $sheet->write_string(0, 2, 'Description');
for my $i (0 .. $ARGV[1] - 1) {
    $sheet->write_string($i + 1, 0, "Item $i");
    $sheet->write_number($i + 1, 1, 5 + ($i % 91) * 0.5);
    $sheet->write_string($i + 1, 2, "Updated text $i");
}
$book->close();
)";

void BM_UpdateItemsFromXls(benchmark::State &state)
{
    test::TemporaryAppFolder app;
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbYes);
    QTemporaryDir folder;
    const QString xls = folder.filePath(QStringLiteral("items.xls"));
    // The sheet is written once for the benchmark by the Perl script, given the path and the row
    // count. A non-zero exit skips.
    if (QProcess::execute(QStringLiteral("/usr/bin/perl"),
                          { QStringLiteral("-e"), QString::fromUtf8(kPerlSheet), xls, QString::number(kUpdatedItems) }) != 0) {
        state.SkipWithError("Spreadsheet::WriteExcel did not write the sheet");
        return;
    }
    double windowSeconds = 0, updateSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        const QString path = folder.filePath(QStringLiteral("update%1.db").arg(++round));
        db::Connection connection;
        // HandUpdate holds the four compared columns, with ProductName case-insensitive and
        // indexed, as the by-hand yardstick.
        if (!openCompany(connection, path)
            || !connection.execute(QStringLiteral("CREATE TABLE HandUpdate (ProductName TEXT COLLATE NOCASE, "
                                                  "SalesPrice REAL, InvDescription TEXT, PODescription TEXT)"))
            || !connection.execute(QStringLiteral("CREATE INDEX hand_name ON HandUpdate (ProductName)"))) {
            state.SkipWithError("no database");
            return;
        }
        {
            // Both tables get the same names with SalesPrice 1 and 'old' in one transaction. This
            // happens before start is taken, so seeding is not timed.
            db::Transaction transaction(connection);
            db::Statement item = connection.prepare(QStringLiteral(
                "INSERT INTO Product (ProductName, FullName, SalesPrice, InvDescription) VALUES (?, ?, 1, 'old')"));
            db::Statement hand = connection.prepare(QStringLiteral(
                "INSERT INTO HandUpdate (ProductName, SalesPrice, InvDescription) VALUES (?, 1, 'old')"));
            for (int i = 0; i < kUpdatedItems; ++i) {
                const QString name = QStringLiteral("Item %1").arg(i);
                item.exec({ Value(name), Value(name) });
                hand.exec({ Value(name) });
            }
            transaction.commit();
        }
        const Clock::time_point start = Clock::now();
        auto window = importWindow(connection, xls, true);
        QString error;
        if (!window->load(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // Each sheet column is chosen by a header click, then mapped by picking its target in
        // Combo1 and validating. Column 0 goes to ProductName, column 1 to SalesPrice, column 2 to
        // InvDescription.
        for (const auto &[column, target] : { std::pair{ 0, "ProductName" }, std::pair{ 1, "SalesPrice" },
                                              std::pair{ 2, "InvDescription" } }) {
            window->DataGrid1_HeadClick(column);
            window->Combo1->setCurrentIndex(window->Combo1->findText(QString::fromLatin1(target)));
            window->Combo1_Validate();
        }
        window->cmdImport_Click();
        windowSeconds += secondsSince(start);
        // pbAdd must equal the 60,000 seeded items.
        if (window->pbAdd != kUpdatedItems) {
            state.SkipWithError("the window did not update every item");
            return;
        }

        // By hand: the same values, one prepared UPDATE per row.
        const Clock::time_point handStart = Clock::now();
        {
            // The same values the Perl script wrote, recomputed; for i = 100, 5 + 9 × 0.5 = 9.5.
            // PODescription gets the text too, so sameRows requires Product's PODescription to
            // match it.
            db::Transaction transaction(connection);
            db::Statement update = connection.prepare(QStringLiteral(
                "UPDATE HandUpdate SET SalesPrice = ?, InvDescription = ?, PODescription = ? WHERE ProductName = ?"));
            for (int i = 0; i < kUpdatedItems; ++i) {
                const QString text = QStringLiteral("Updated text %1").arg(i);
                update.exec({ Value(5 + (i % 91) * 0.5), Value(text), Value(text), Value(QStringLiteral("Item %1").arg(i)) });
            }
            transaction.commit();
        }
        updateSeconds += secondsSince(handStart);
        QString difference;
        if (!sameRows(connection, QStringLiteral("ProductName, SalesPrice, InvDescription, PODescription"),
                      QStringLiteral("Product"), QStringLiteral("HandUpdate"), &difference)) {
            state.SkipWithError(("the updates differ: " + difference).toStdString().c_str());
            return;
        }
    }
    // For example, 3 s in the window against 0.5 s by hand gives ratio 6.
    state.counters["window_s"] = windowSeconds / round;
    state.counters["by_hand_s"] = updateSeconds / round;
    state.counters["ratio"] = windowSeconds / updateSeconds;
}
BENCHMARK(BM_UpdateItemsFromXls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
