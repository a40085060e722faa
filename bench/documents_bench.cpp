// Loads a stored 5,000-line invoice into a never-shown editor and, in the
// same run, reads its header and lines into rowsets; reports the ratio
// (counter "ratio", target 2 or less; medians of nine alternating runs).

#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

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

}  // namespace
