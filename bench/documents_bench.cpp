// Loads a stored 5,000-line invoice into a never-shown editor and, in the
// same run, reads its header and lines into rowsets; reports the ratio
// (counter "ratio", target 2 or less; medians of nine alternating runs).
// ShownInvoice: the generated company's 5,000-line invoice "BIG" opened in a
// shown, painted editor at full size and at a tenth on each engine (target
// 150 ms), against the hand-written reads of its header and lines, and the
// full company's time against the tenth's (target 1.2 or less).

#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

using namespace tiz;

namespace {

using bench::Clock;
using bench::median;
using bench::secondsSince;
constexpr int kLines = 5000;

// A company database with one invoice of kLines lines, made once.
db::Connection &company()
{
    return bench::BenchCompany::shared(QStringLiteral("bench.ddb"), [](db::Connection &connection) {
        connection.execute("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse) "
                           "VALUES (1, 'B1', 0, 0, 1)");
        db::Statement insert = connection.prepare("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, "
                                                  "Description, Taxable, Quantity, UnitPrice, Extention, Warehouse) "
                                                  "VALUES (0, 'B1', ?, ?, 'Y', ?, ?, ?, 1)");
        for (int i = 1; i <= kLines; ++i)
            insert.exec({ Value(QStringLiteral("IT%1").arg(i)), Value(QStringLiteral("Line %1").arg(i)),
                          Value(i % 7 + 1), Value(2.5), Value((i % 7 + 1) * 2.5) });
    }).connection();
}

void StoredInvoiceLoad(benchmark::State &state)
{
    db::Connection &db = company();
    ui::setApplicationTitle(QStringLiteral("bench"));
    {
        // First use of fonts and styles is not the document's cost.
        documents::DocumentEditor warmUp(db);
        warmUp.pbRegim = QStringLiteral("Invoice");
        warmUp.pbInvKey = QStringLiteral("1");
        warmUp.pbNew = false;
        warmUp.Form_Load();
    }
    // One short cold measurement moves with the machine's load; the medians
    // of a few alternating runs are what the figure is read from.
    std::vector<double> editor, plain, built;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            documents::DocumentEditor form(db);
            built.push_back(secondsSince(start));
            form.pbRegim = QStringLiteral("Invoice");
            form.pbInvKey = QStringLiteral("1");
            form.pbNew = false;
            benchmark::DoNotOptimize(form.Form_Load());
            editor.push_back(secondsSince(start));
        }
        start = Clock::now();
        db::Recordset header, lines;
        header.open(db, QStringLiteral("select * from Invoice where InvKey = ?"), { Value(1) }, db::LockType::Optimistic);
        lines.open(db, QStringLiteral("select * from InvoiceDetail where InvNomer = ? order by InvDetKey"),
                   { Value(QStringLiteral("B1")) }, db::LockType::BatchOptimistic);
        benchmark::DoNotOptimize(lines.recordCount());
        plain.push_back(secondsSince(start));
    }
    state.counters["editor_ms"] = median(editor) * 1000;
    state.counters["rowsets_ms"] = median(plain) * 1000;
    state.counters["window_ms"] = median(built) * 1000;
    state.counters["ratio"] = median(editor) / median(plain);
}
BENCHMARK(StoredInvoiceLoad)->Unit(benchmark::kMillisecond)->Iterations(9);

// The seconds to open the invoice numbered "BIG" in an editor, shown and
// painted; -1 when it cannot be opened.
double openShownBig(db::Connection &db)
{
    const Value key = db.scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = 'BIG'"));
    if (!key.isNumber())
        return -1;
    const auto start = Clock::now();
    documents::DocumentEditor form(db);
    form.pbRegim = QStringLiteral("Invoice");
    form.pbInvKey = key.toText();
    form.pbNew = false;
    if (!form.Form_Load() || form.rsD.recordCount() != bench::CompanySize::full().bigInvoiceLines)
        return -1;
    form.resize(1600, 1000);
    form.show();
    QApplication::sendPostedEvents();
    form.repaint();
    return secondsSince(start);
}

// The same document's header and lines read by hand.
double readBigByHand(db::Connection &db)
{
    const auto start = Clock::now();
    db::Recordset header, lines;
    header.open(db, QStringLiteral("SELECT * FROM Invoice WHERE InvNomer = ?"), { Value(QStringLiteral("BIG")) });
    lines.open(db, QStringLiteral("SELECT * FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
               { Value(QStringLiteral("BIG")) });
    benchmark::DoNotOptimize(lines.recordCount());
    return secondsSince(start);
}

void ShownInvoice(benchmark::State &state, db::Engine engine)
{
    QString problem;
    db::Connection *full = bench::openGeneratedCompany({ engine, bench::CompanySize::full() }, &problem);
    db::Connection *tenth = full ? bench::openGeneratedCompany({ engine, bench::CompanySize::tenth() }, &problem) : nullptr;
    if (!tenth)
        return state.SkipWithError(problem.toStdString().c_str());
    ui::setApplicationTitle(QStringLiteral("bench"));
    openShownBig(*tenth); // first use of fonts, styles and statements is not the document's cost
    std::vector<double> large, small, hand;
    for (auto _ : state) {
        large.push_back(openShownBig(*full));
        small.push_back(openShownBig(*tenth));
        hand.push_back(readBigByHand(*full));
        if (large.back() < 0 || small.back() < 0)
            return state.SkipWithError("The invoice BIG did not open with its lines.");
    }
    state.counters["full_ms"] = median(large) * 1000;
    state.counters["tenth_ms"] = median(small) * 1000;
    state.counters["growth"] = median(large) / median(small);
    state.counters["yardstick_ms"] = median(hand) * 1000;
    state.counters["ratio"] = median(large) / median(hand);
    state.counters["rows"] = double(bench::CompanySize::full().bigInvoiceLines);
}

int registerShownInvoice()
{
    for (const db::Engine engine : bench::benchEngines())
        benchmark::RegisterBenchmark(engine == db::Engine::Postgres ? "ShownInvoice/pg" : "ShownInvoice/sqlite",
                                     ShownInvoice, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return 0;
}

const int shownInvoiceRegistered = registerShownInvoice();

}  // namespace
