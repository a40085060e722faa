// Each benchmark also times the bare engine doing the same work in the same
// run and reports the ratio (counter "ratio"): rowset load against a bare
// sqlite3 step loop, batch insert against bare prepared inserts, the time
// per row of writing every row of 40,000 rows against 5,000. The grid
// benchmark reports how many cells the model was asked for.

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/benchtiming.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

using namespace tiz;
using namespace tiz::db;

namespace {

using bench::Clock;
using bench::secondsSince;

// A database file with `rows` rows of ten columns, made once per size.
QString bigDatabase(int rows)
{
    // The folder is static, so it and the database files in it last for the whole process. Each
    // size is therefore built once. The 100,000-row file serves both RowsetLoad100k and the larger
    // GridFirstScreen case, whichever of them runs first.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big_%1.db").arg(rows));
    // An existing file is returned as it stands. Nothing checks that its rows are complete.
    if (QFile::exists(path))
        return path;
    Connection connection;
    connection.open(ConnectionParameters::sqliteFile(path, true));
    connection.execute(QStringLiteral(
        "CREATE TABLE Big (BigKey INTEGER PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50), "
        "City VARCHAR(30), Note TEXT, Price REAL, Quantity REAL, Made DATE, Active INTEGER, Units INTEGER)"));
    // All the inserts share one transaction, so SQLite commits once rather than once per row.
    connection.beginTransaction();
    Statement insert = connection.prepare(QStringLiteral("INSERT INTO Big VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= rows; ++i) {
        // For i = 42: Code is "C00000042" (zero-padded to eight digits), Note is null because 42 %
        // 3 is 0, Price is 10.5, Quantity is 8.5 (42 % 17 = 8), Active is 0 and Units is 42.
        insert.exec({Value(i), Value(QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0'))),
                     Value(QStringLiteral("Customer name number %1").arg(i)), Value(QStringLiteral("Springfield")),
                     i % 3 ? Value::null() : Value(QStringLiteral("a note")), Value(i * 0.25), Value(i % 17 + 0.5),
                     Value(QDate(2020, 1, 1).addDays(i % 1000)), Value(i % 2), Value(i % 100)});
    }
    connection.commitTransaction();
    return path;
}

using RawCell = std::variant<std::monostate, sqlite3_int64, double, std::string>;

// The bare engine: step through the query and keep every value.
std::size_t rawRead(const QString &path)
{
    sqlite3 *handle = nullptr;
    // The bare read opens its own read-only handle on each call, so its time includes the open and
    // the close.
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT * FROM Big", -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    std::vector<std::vector<RawCell>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Each row is sized to the column count, so a NULL cell, which takes the default branch,
        // stays std::monostate.
        std::vector<RawCell> row(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: row[c] = sqlite3_column_int64(statement, c); break;
            case SQLITE_FLOAT: row[c] = sqlite3_column_double(statement, c); break;
            case SQLITE_TEXT:
                // The text is copied with its byte length because the pointer sqlite3_column_text
                // returns is valid only until the next step.
                row[c] = std::string(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                     sqlite3_column_bytes(statement, c));
                break;
            default: break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    // The row count goes to DoNotOptimize, so the read cannot be optimised away.
    return rows.size();
}

void RowsetLoad100k(benchmark::State &state)
{
    const QString path = bigDatabase(100000);
    Connection connection;
    connection.open(ConnectionParameters::sqliteFile(path));
    double raw = 0;
    double rowset = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(rawRead(path));
        raw += secondsSince(start);
        start = Clock::now();
        Recordset rows;
        // The connection was opened before the loop, so only the open of the recordset and its
        // recordCount fall in the timed span.
        rows.open(connection, QStringLiteral("SELECT * FROM Big"), {}, LockType::BatchOptimistic);
        benchmark::DoNotOptimize(rows.recordCount());
        rowset += secondsSince(start);
    }
    // Both times are averaged per iteration. For example, raw 200 ms and rowset 280 ms give a
    // ratio of 1.4.
    state.counters["raw_ms"] = raw * 1000 / state.iterations();
    state.counters["rowset_ms"] = rowset * 1000 / state.iterations();
    state.counters["ratio"] = rowset / raw;  // target: 1.5 or less
}
BENCHMARK(RowsetLoad100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void UpdateBatch5000(benchmark::State &state)
{
    // The folder is created fresh for each run of this benchmark and removed when the function
    // returns.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("batch.db"));
    Connection connection;
    connection.open(ConnectionParameters::sqliteFile(path, true));
    connection.execute(QStringLiteral(
        "CREATE TABLE Line (LineKey INTEGER PRIMARY KEY AUTOINCREMENT, InvNomer VARCHAR(20), "
        "ProductCode VARCHAR(20), Description VARCHAR(100), Quantity REAL, UnitPrice REAL, "
        "Extention REAL, Taxable INTEGER NOT NULL DEFAULT 0)"));
    double raw = 0;
    double batch = 0;
    for (auto _ : state) {
        // Clearing the table makes every iteration start from an empty table, whatever the
        // previous batch left behind.
        connection.execute(QStringLiteral("DELETE FROM Line"));
        auto start = Clock::now();
        {
            sqlite3 *handle = nullptr;
            // A second handle on the same file is opened alongside `connection`. It is opened and
            // closed inside the timed span.
            sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt *insert = nullptr;
            sqlite3_prepare_v2(handle,
                               "INSERT INTO Line (InvNomer, ProductCode, Description, Quantity, UnitPrice, "
                               "Extention, Taxable) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING *",
                               -1, &insert, nullptr);
            for (int i = 0; i < 5000; ++i) {
                const std::string code = "P" + std::to_string(i);
                // SQLITE_TRANSIENT makes SQLite copy the text, which matters because `code` is
                // destroyed at the end of each pass.
                sqlite3_bind_text(insert, 1, "0000001", -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, code.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, "A line of the document", -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 4, 2);
                sqlite3_bind_double(insert, 5, 9.99);
                sqlite3_bind_double(insert, 6, 19.98);
                sqlite3_bind_int(insert, 7, 1);
                while (sqlite3_step(insert) == SQLITE_ROW) {
                }
                // The reset lets the prepared statement be reused for the next row. All seven
                // parameters are bound again anyway.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            // Rolling back discards the 5,000 rows, so the recordset half also starts on an empty
            // table.
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(handle);
        }
        raw += secondsSince(start);

        Recordset lines;
        // The filter matches the InvNomer every new line uses, and the open happens before `start`
        // is taken, so it is not timed.
        lines.open(connection, QStringLiteral("SELECT * FROM Line WHERE InvNomer = ?"), {Value("0000001")},
                   LockType::BatchOptimistic);
        // This names the table and the key column that updateBatch writes to.
        lines.setUpdateTarget(QStringLiteral("Line"), QStringLiteral("LineKey"));
        start = Clock::now();
        for (int i = 0; i < 5000; ++i) {
            // Column 0, LineKey, is left unset and the AUTOINCREMENT key fills it. Indices 1 to 7
            // follow the order of the CREATE TABLE.
            lines.addNew();
            lines.setValue(1, Value("0000001"));
            lines.setValue(2, Value(QStringLiteral("P%1").arg(i)));
            lines.setValue(3, Value("A line of the document"));
            lines.setValue(4, Value(2.0));
            lines.setValue(5, Value(9.99));
            lines.setValue(6, Value(19.98));
            // Taxable gets a boolean here, where the bare loop binds the integer 1.
            lines.setValue(7, Value(true));
        }
        if (!lines.updateBatch())
            state.SkipWithError("UpdateBatch failed");
        batch += secondsSince(start);
    }
    state.counters["raw_ms"] = raw * 1000 / state.iterations();
    state.counters["batch_ms"] = batch * 1000 / state.iterations();  // target: under 1000
    state.counters["ratio"] = batch / raw;
}
BENCHMARK(UpdateBatch5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writes a value into every row, moving row by row (each move ends the
// edit of the row left), and gives the time per row.
double secondsPerRowWritten(Recordset &rows)
{
    const auto start = Clock::now();
    // The loop starts from the first row and ends when moveNext passes the last.
    rows.moveFirst();
    double price = 0;
    while (!rows.isEOF()) {
        // Column 5 is Price. It is written 0.5, 1.0, 1.5 and so on, so every row gets a new value.
        rows.setValue(5, Value(price += 0.5));
        rows.moveNext();
    }
    // The total is divided by the row count. For example, 2 s over 40,000 rows gives 50 µs per
    // row.
    const double seconds = secondsSince(start) / rows.recordCount();
    // Cancelling discards the pending edits, so nothing is written to the file and the next pass
    // finds the stored values again.
    rows.cancelBatch();
    return seconds;
}

// The cost of a row must not grow with the rows: 40,000 rows against 5,000.
void WriteEveryRow(benchmark::State &state)
{
    Connection connection;
    connection.open(ConnectionParameters::sqliteFile(bigDatabase(40000)));
    Recordset small;
    // Both recordsets are opened once, before the loop, so loading is never timed. `small` holds
    // keys 1 to 5,000.
    small.open(connection, QStringLiteral("SELECT * FROM Big WHERE BigKey <= 5000"), {}, LockType::BatchOptimistic);
    Recordset large;
    large.open(connection, QStringLiteral("SELECT * FROM Big"), {}, LockType::BatchOptimistic);
    double smallPerRow = 0;
    double largePerRow = 0;
    for (auto _ : state) {
        smallPerRow += secondsPerRowWritten(small);
        largePerRow += secondsPerRowWritten(large);
    }
    state.counters["ns_per_row_5k"] = smallPerRow * 1e9 / state.iterations();
    state.counters["ns_per_row_40k"] = largePerRow * 1e9 / state.iterations();
    // For example, 1,000 ns per row at 5k and 1,800 ns per row at 40k give 1.8, within the target.
    state.counters["ratio"] = largePerRow / smallPerRow;  // target: 2 or less
}
BENCHMARK(WriteEveryRow)->Unit(benchmark::kMillisecond)->Iterations(5);

// Counts the cells the view asks for.
class CountingModel : public grid::RecordsetModel
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only DisplayRole requests are counted. Every other role passes through uncounted.
        if (role == Qt::DisplayRole)
            ++cellsRead;
        return grid::RecordsetModel::data(index, role);
    }
    // The counter is mutable because data() is const.
    mutable long long cellsRead = 0;
};

void GridFirstScreen(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    Connection connection;
    connection.open(ConnectionParameters::sqliteFile(bigDatabase(rows)));
    Recordset rowset;
    rowset.open(connection, QStringLiteral("SELECT * FROM Big"), {}, LockType::BatchOptimistic);
    long long cells = 0;
    for (auto _ : state) {
        // A new model and view each iteration start the count at zero and measure a first paint
        // every time.
        CountingModel model;
        model.setRecordset(&rowset);
        grid::GridView view;
        // A fixed size keeps the visible area the same at 1,000 and 100,000 rows, so cells_read
        // shows whether the request grows with the rows.
        view.resize(1000, 700);
        view.setRecordsetModel(&model);
        view.show();
        // grab() paints the widget, and the painting is what makes the view ask the model for
        // cells.
        benchmark::DoNotOptimize(view.grab());
        // The counts are summed here and averaged per iteration at 244.
        cells += model.cellsRead;
    }
    state.counters["rows"] = rows;
    state.counters["cells_read"] = static_cast<double>(cells) / state.iterations();
}
// The benchmark runs at two row counts, 1,000 and 100,000, five iterations each.
BENCHMARK(GridFirstScreen)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
