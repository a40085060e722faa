// The payment editor at a customer with 10,000 open invoices and 30,000
// applications, on SQLite.
//
// ApplyOneInvoice: "&Invoice" with the picker answering one invoice key, the
// row filled with its open balance. The yardstick is the hand-written
// indexed pair of reads of that invoice's total and of its open
// applications' sum, checked against the balance the editor applied.
// Counters: apply_us (the whole command: read, row, totals, change flag),
// read_us (the command's balance read alone), yardstick_us, ratio =
// apply / yardstick and read_ratio = read / yardstick (target <= 2).
//
// NewPaymentSave: a new payment of 1,000 applications through "&Save"
// (checks and the one transaction; the read-back is timed apart and left
// out), against a bare loop of one prepared INSERT per application row in
// one transaction. Counters: save_ms (target < 1000), reload_ms, store_ms,
// bare_ms, ratio = store_ms / bare_ms (target <= 3).

#include "core/editors/recordpickers.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymentdocumentbalance.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
constexpr int kInvoices = 10000;
constexpr int kApplicationsPerInvoice = 3;
constexpr int kSavedApplications = 1000;

// One customer, invoices 1..10,000 of 100 + key % 50, each with three
// applications of 5 (status 0, 1 and 0 in turn: one of them is not open).
void fillCompany(db::Connection &connection)
{
    connection.execute("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName) "
                       "VALUES (1, 'C1', 'Carla', 'Carla Ltd')");
    connection.execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                                      "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, Date, Total) "
                                      "SELECT k, 'I' || k, 0, 1, 0, '2025-12-01', 100 + k % 50 FROM n")
                           .arg(kInvoices));
    connection.execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                                      "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                                      "SELECT 'P' || (k / 10), 'Invoice', k / %2 + 1, 5, k % 2 FROM n")
                           .arg(kInvoices * kApplicationsPerInvoice - 1)
                           .arg(kApplicationsPerInvoice));
}

bench::BenchCompany &company()
{
    return bench::BenchCompany::shared(QStringLiteral("payments.ddb"), fillCompany);
}

std::unique_ptr<documents::Payment> openPayment(db::Connection &connection, const QString &key)
{
    auto editor = std::make_unique<documents::Payment>(connection);
    editor->pbRegim = QStringLiteral("Payment");
    editor->pbPaymentKey = key;
    editor->pbNew = key == QLatin1String("-1");
    editor->pbCustomer = 1;
    editor->Form_Load();
    return editor;
}

// The hand-written reads of one invoice's open balance.
double yardstickBalance(db::Statement &total, db::Statement &applied, std::int64_t key)
{
    total.exec({ Value(static_cast<long long>(key)) });
    total.next();
    applied.exec({ Value(static_cast<long long>(key)) });
    applied.next();
    return total.value(0).toDouble() - applied.value(0).toDouble();
}

void ApplyOneInvoice(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    db::Connection &db = company().connection();
    std::int64_t picked = 0;
    core::RecordPickers::install(QStringLiteral("InvoiceList"),
                                 [&picked](const core::PickerRequest &) { return core::PickerResult(std::int32_t(picked)); });
    auto editor = openPayment(db, QStringLiteral("-1"));
    db::Statement total = db.prepare(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"));
    db::Statement applied = db.prepare(QStringLiteral(
        "SELECT SUM(PaidAmount) FROM PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ? AND (Status = 0 OR Status IS NULL)"));
    documents::PaymentDocumentBalance reader(db, editor->side()->documentCommand, QStringLiteral("PaymentDetail"));
    double apply = 0, yardstick = 0, read = 0;
    int picks = 0;
    for (auto _ : state) {
        picked = 1 + (picks * 7919) % kInvoices;
        ++picks;
        auto start = Clock::now();
        editor->cmdProduct_Click();
        apply += secondsSince(start);
        start = Clock::now();
        const double expected = yardstickBalance(total, applied, picked);
        yardstick += secondsSince(start);
        std::optional<documents::AppliedDocument> document;
        start = Clock::now();
        reader.read(picked, document);
        read += secondsSince(start);
        if (!document || std::abs(document->balance - expected) > 1e-9)
            state.SkipWithError("the read balance differs from the hand-written query's");
        const double got = editor->rsD.value(QStringLiteral("BalanceDue")).toDouble();
        if (std::abs(got - expected) > 1e-9 || editor->rsD.value(QStringLiteral("InvKey")).toInteger() != picked)
            state.SkipWithError("the applied balance differs from the hand-written query's");
    }
    core::RecordPickers::install(QStringLiteral("InvoiceList"), {});
    state.counters["apply_us"] = apply * 1e6 / double(picks);
    state.counters["yardstick_us"] = yardstick * 1e6 / double(picks);
    state.counters["read_us"] = read * 1e6 / double(picks);
    state.counters["ratio"] = apply / yardstick;
    state.counters["read_ratio"] = read / yardstick;
}
BENCHMARK(ApplyOneInvoice)->Unit(benchmark::kMicrosecond)->Iterations(2000);

double bareInserts(db::Connection &connection)
{
    const auto start = Clock::now();
    db::Transaction transaction(connection);
    db::Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, BalanceDue, "
                       "PaidAmount, Notes, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int row = 0; row < kSavedApplications; ++row)
        insert.exec({ QStringLiteral("BARE"), QStringLiteral("Invoice"), row + 1, QStringLiteral("I%1").arg(row + 1),
                      QStringLiteral("2025-12-01"), 100.0, 5.0, Value::null(), 0 });
    transaction.commit();
    return secondsSince(start);
}

void fillApplications(documents::Payment &editor)
{
    db::Recordset &rows = editor.rsD;
    const int word = rows.fieldIndex("Payment"), key = rows.fieldIndex("InvKey"), number = rows.fieldIndex("InvNomer"),
              date = rows.fieldIndex("Date"), balance = rows.fieldIndex("BalanceDue"),
              amount = rows.fieldIndex("PaidAmount");
    for (int row = 0; row < kSavedApplications; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, word, QStringLiteral("Invoice"));
        rows.setValueAt(row, key, row + 1);
        rows.setValueAt(row, number, QStringLiteral("I%1").arg(row + 1));
        rows.setValueAt(row, date, QStringLiteral("2025-12-01"));
        rows.setValueAt(row, balance, 100.0);
        rows.setValueAt(row, amount, 5.0);
    }
}

void NewPaymentSave(benchmark::State &state)
{
    ui::setApplicationTitle(QStringLiteral("bench"));
    double save = 0, reload = 0, bare = 0;
    for (auto _ : state) {
        bench::BenchCompany fresh;
        db::Connection &db = fresh.connection();
        db.execute("INSERT INTO Customer (CustomerKey, CustomNomer, FullName) VALUES (1, 'C1', 'Carla')");
        openPayment(db, QStringLiteral("-1"));  // first use of fonts and styles
        auto editor = openPayment(db, QStringLiteral("-1"));
        fillApplications(*editor);
        editor->SetChanged(true);
        auto start = Clock::now();
        editor->cmdUpdate_Click();
        save += secondsSince(start);
        if (db.scalar("SELECT COUNT(*) FROM PaymentDetail").toInteger() != kSavedApplications)
            state.SkipWithError("the payment was not stored");
        start = Clock::now();
        openPayment(db, editor->pbPaymentKey);
        reload += secondsSince(start);
        bare += bareInserts(db);
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = save * 1000 / n;
    state.counters["reload_ms"] = reload * 1000 / n;
    state.counters["store_ms"] = (save - reload) * 1000 / n;
    state.counters["bare_ms"] = bare * 1000 / n;
    state.counters["ratio"] = (save - reload) / bare;
}
BENCHMARK(NewPaymentSave)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
