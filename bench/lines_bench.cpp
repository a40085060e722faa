// A committed quantity edit of one line (stock check and totals included) on a
// new 5,000-line invoice of the company (see bench/support/companysize.h)
// at full size, on SQLite and, when ./test.sh's server is named (TIZ_PG_HOST),
// on PostgreSQL. Each edit is timed against the best hand-written query for
// the line's item's on-hand figure, run in the same loop (target: 30 ms, within
// 2x), near the invoice's end and near its top; the same edit on a 10-line
// invoice is reported beside them (ratios "ratio_end" and "ratio_top" against
// it, target 3 or less). A question the stock check asks is answered and
// counted ("questions"). ItemEntry does the same for an item's code typed over
// a line (the item looked up, its stock checked, the totals moved), against
// the on-hand query for the item typed.

#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/responder.h"
#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/queryresult.h"
#include "support/scaleyardsticks.h"

#include <QDialog>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using Company = bench::GeneratedCompany;
constexpr int kEdits = 50;

// Answers every question with its default and counts them: a benchmark has no
// user, and a question would otherwise wait for one.
class CountingResponder : public ui::Responder
{
public:
    int questions = 0;
    int message(const ui::MessageRequest &request) override
    {
        ++questions;
        const int buttons = request.style & 7;
        return buttons == ui::vbYesNo || buttons == ui::vbYesNoCancel ? ui::vbYes : ui::vbOK;
    }
    std::optional<QString> input(const ui::InputRequest &request) override { return request.defaultText; }
    QString file(const ui::FileRequest &) override { return {}; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
    int exec(QDialog &) override { return QDialog::Rejected; }
};

struct Item
{
    int key;
    QString name;
    int type;
    double price;
    QString code;
};

// Inventory items spread over the company's list.
std::vector<Item> stockedItems(db::Connection &connection, const CompanySize &size, int count)
{
    std::vector<Item> items;
    db::Statement read = connection.prepare(
        QStringLiteral("SELECT FullName, ProdType, SalesPrice, ProductCode FROM Product "
                       "WHERE ProductKey = ? AND ProdType = 2"));
    for (int key : bench::sampleItems(size, count * 2)) {
        if (int(items.size()) == count)
            break;
        if (read.exec({ Value(key) }) && read.next())
            items.push_back({ key, read.value(0).toText(), int(read.value(1).toInteger()), read.value(2).toDouble(),
                              read.value(3).toText() });
    }
    return items;
}

// A never-shown new invoice of `lines` lines, the items taken in turn.
std::unique_ptr<documents::DocumentEditor> invoice(db::Connection &connection, const std::vector<Item> &items,
                                                   int lines)
{
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = QStringLiteral("Invoice");
    editor->Form_Load();
    db::Recordset &rows = editor->rsD;
    for (int row = 0; row < lines; ++row) {
        const Item &item = items[std::size_t(row) % items.size()];
        if (row > 0)
            rows.addNew();
        const QList<std::pair<QString, Value>> values = { { "ProductCode", Value(item.name) },
            { "Description", Value(item.name) }, { "Taxable", Value(QStringLiteral("Y")) },
            { "Quantity", Value(1) }, { "UnitPrice", Value(item.price) }, { "Extention", Value(item.price) },
            { "ProductKey", Value(item.key) }, { "ItemType", Value(item.type) } };
        for (const auto &[field, value] : values)
            rows.setValue(field, value);
    }
    editor->RecalcTotals();
    return editor;
}

struct EditTimes
{
    double program = 0;
    double yardstick = 0;
};

// The sums over a run of the edits on the short invoice and at the end and
// the top of the long one, and their report.
struct RunTimes
{
    EditTimes shortDoc, end, top;

    void add(const EditTimes &s, const EditTimes &e, const EditTimes &t)
    {
        shortDoc.program += s.program;
        end.program += e.program;
        end.yardstick += e.yardstick;
        top.program += t.program;
        top.yardstick += t.yardstick;
    }

    void report(benchmark::State &state, int questions) const
    {
        const double runs = double(state.iterations());
        state.counters["short_ms"] = shortDoc.program * 1000 / runs;
        state.counters["end_ms"] = end.program * 1000 / runs;
        state.counters["top_ms"] = top.program * 1000 / runs;
        state.counters["yardstick_end_ms"] = end.yardstick * 1000 / runs;
        state.counters["yardstick_top_ms"] = top.yardstick * 1000 / runs;
        state.counters["ratio_yardstick_end"] = end.yardstick > 0 ? end.program / end.yardstick : 0;
        state.counters["ratio_yardstick_top"] = top.yardstick > 0 ? top.program / top.yardstick : 0;
        state.counters["ratio_end"] = end.program / shortDoc.program;
        state.counters["ratio_top"] = top.program / shortDoc.program;
        state.counters["questions"] = questions;
    }
};

// Committed quantity edits of `row`, each followed by the hand-written
// on-hand query for the line's item.
EditTimes edit(documents::DocumentEditor &editor, db::Connection &connection, int row)
{
    grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
    const int quantity = editor.rsD.fieldIndex(QStringLiteral("Quantity"));
    const QModelIndex cell = model.index(row, quantity);
    const Value name = editor.rsD.valueAt(row, editor.rsD.fieldIndex(QStringLiteral("ProductCode")));
    const QString yardstick = bench::handWrittenOnHand(QStringLiteral("FullName"));
    EditTimes times;
    for (int i = 0; i < kEdits; ++i) {
        auto start = Clock::now();
        editor.lines()->editStarted(row, quantity);
        benchmark::DoNotOptimize(model.setData(cell, QString::number(2 + i % 2)));
        times.program += bench::secondsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(bench::QueryResult::read(connection, yardstick, { name }).rows.size());
        times.yardstick += bench::secondsSince(start);
    }
    times.program /= kEdits;
    times.yardstick /= kEdits;
    return times;
}

// Items' codes typed over `row` in turn, each followed by the hand-written
// on-hand query for the item typed; the line must hold the item afterwards.
EditTimes entry(documents::DocumentEditor &editor, db::Connection &connection, int row,
                const std::vector<Item> &items, QString *problem)
{
    grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
    const int code = editor.rsD.fieldIndex(QStringLiteral("ProductCode"));
    const int key = editor.rsD.fieldIndex(QStringLiteral("ProductKey"));
    const QModelIndex cell = model.index(row, code);
    const QString yardstick = bench::handWrittenOnHand(QStringLiteral("FullName"));
    EditTimes times;
    for (int i = 0; i < kEdits; ++i) {
        const Item &item = items[std::size_t(i) % items.size()];
        auto start = Clock::now();
        editor.lines()->editStarted(row, code);
        benchmark::DoNotOptimize(model.setData(cell, item.code));
        times.program += bench::secondsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(bench::QueryResult::read(connection, yardstick, { Value(item.name) }).rows.size());
        times.yardstick += bench::secondsSince(start);
        if (editor.rsD.valueAt(row, key).toInteger() != item.key)
            *problem = QStringLiteral("The line does not hold the item typed (%1).").arg(item.code);
    }
    times.program /= kEdits;
    times.yardstick /= kEdits;
    return times;
}

void ItemEntry(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    ui::setApplicationTitle(QStringLiteral("bench"));
    CountingResponder answers;
    ui::setResponder(&answers);
    std::vector<Item> items = stockedItems(*connection, company.size, 200);
    // Codes that find their item alone (a code may be another item's name).
    std::erase_if(items, [connection](const Item &item) {
        return item.code.isEmpty()
            || bench::QueryResult::read(*connection,
                   QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ? OR ProductName = ?"),
                   { Value(item.code), Value(item.code) })
                       .rows.size()
                != 1;
    });
    if (items.size() < 2)
        return state.SkipWithError("The company has too few inventory items with codes of their own.");
    auto small = invoice(*connection, items, 10);
    auto large = invoice(*connection, items, 5000);
    entry(*small, *connection, 5, items, &problem);
    RunTimes times;
    for (auto _ : state) {
        const EditTimes s = entry(*small, *connection, 8, items, &problem),
                        e = entry(*large, *connection, 4998, items, &problem),
                        t = entry(*large, *connection, 1, items, &problem);
        times.add(s, e, t);
    }
    ui::setResponder(nullptr);
    if (!problem.isEmpty())
        return state.SkipWithError(problem.toStdString().c_str());
    times.report(state, answers.questions);
}

void QuantityEdit(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    ui::setApplicationTitle(QStringLiteral("bench"));
    CountingResponder answers;
    ui::setResponder(&answers);
    const std::vector<Item> items = stockedItems(*connection, company.size, 200);
    if (items.empty())
        return state.SkipWithError("The company has no inventory items.");
    auto small = invoice(*connection, items, 10);
    auto large = invoice(*connection, items, 5000);
    edit(*small, *connection, 5); // first use of the statements is not the edit's cost
    RunTimes times;
    for (auto _ : state) {
        const EditTimes s = edit(*small, *connection, 8), e = edit(*large, *connection, 4998),
                        t = edit(*large, *connection, 1);
        times.add(s, e, t);
    }
    ui::setResponder(nullptr);
    times.report(state, answers.questions);
}

int registerAll()
{
    for (const db::Engine engine : bench::benchEngines()) {
        const Company company { engine, CompanySize::full() };
        benchmark::RegisterBenchmark(("QuantityEdit/" + company.label().toStdString()).c_str(), QuantityEdit, company)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("ItemEntry/" + company.label().toStdString()).c_str(), ItemEntry, company)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    return 0;
}

const int registered = registerAll();

} // namespace
