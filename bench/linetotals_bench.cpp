// A quantity change on line 4,999 and on line 2 of a stored 5,000-line
// invoice, against the same change on a 10-line invoice, each driven as the
// grid's cell commit does it (move to the row, set Quantity, recalculate
// after the line edit). Counters "ratio_end" and "ratio_top": the long
// invoice's time per edit over the short one's, same run (target 3 or less).

#include "db/databasebuilder.h"
#include "documents/frame/documenteditor.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace tiz;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLongLines = 5000;
constexpr int kShortLines = 10;
constexpr int kEdits = 300;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void storeInvoice(db::Connection &connection, int key, const QString &number, int lines)
{
    connection.execute(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse, "
                                      "DiscountProc, Shipping, TaxRate, CalcTax, TaxShipping) "
                                      "VALUES (?, ?, 0, 0, 1, 5, 4.5, 8.25, 1, 1)"),
                       { Value(key), Value(number) });
    db::Statement insert = connection.prepare("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, "
                                              "Description, Taxable, Quantity, UnitPrice, Extention, Warehouse) "
                                              "VALUES (?, ?, ?, ?, 'Y', ?, ?, ?, 1)");
    for (int i = 1; i <= lines; ++i)
        insert.exec({ Value(key), Value(number), Value(QStringLiteral("IT%1").arg(i)),
                      Value(QStringLiteral("Line %1").arg(i)), Value(i % 7 + 1), Value(2.5),
                      Value((i % 7 + 1) * 2.5) });
}

// A company database with the two invoices, made once.
db::Connection &company()
{
    static db::Connection connection;
    if (connection.isOpen())
        return connection;
    ApplicationFolder::setPath(folder().path());
    connection.open(db::ConnectionParameters::sqliteFile(folder().filePath("bench.ddb"), true));
    schema::DatabaseBuilder(connection).build();
    db::Transaction transaction(connection);
    storeInvoice(connection, 1, QStringLiteral("LONG"), kLongLines);
    storeInvoice(connection, 2, QStringLiteral("SHORT"), kShortLines);
    transaction.commit();
    return connection;
}

std::unique_ptr<documents::DocumentEditor> openInvoice(int key)
{
    auto editor = std::make_unique<documents::DocumentEditor>(company());
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = QString::number(key);
    editor->pbNew = false;
    editor->Form_Load();
    return editor;
}

// Seconds per quantity change on `row`.
double timeEdits(documents::DocumentEditor &editor, int row)
{
    const auto start = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        editor.rsD.setCurrentRow(row);
        editor.rsD.setValue(QStringLiteral("Quantity"), Value(i % 9 + 2));
        editor.RecalcAfterLineEdit(row);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kEdits;
}

void LineQuantityChange(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    auto longInvoice = openInvoice(1);
    auto shortInvoice = openInvoice(2);
    timeEdits(*shortInvoice, 8);  // first use of fonts and styles
    double atEnd = 0, atTop = 0, shortOne = 0;
    for (auto _ : state) {
        atEnd += timeEdits(*longInvoice, kLongLines - 2);
        atTop += timeEdits(*longInvoice, 1);
        shortOne += timeEdits(*shortInvoice, kShortLines - 2);
    }
    const double n = double(state.iterations());
    state.counters["end_us"] = atEnd * 1e6 / n;
    state.counters["top_us"] = atTop * 1e6 / n;
    state.counters["short_us"] = shortOne * 1e6 / n;
    state.counters["ratio_end"] = atEnd / shortOne;
    state.counters["ratio_top"] = atTop / shortOne;
}
BENCHMARK(LineQuantityChange)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
