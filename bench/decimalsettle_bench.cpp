// The first open of a company an earlier build left settles every stored
// document to the places it showed, in one transaction a piece at a time,
// keeping money received as stored. On the generated company (see
// bench/support/companysize.h), on SQLite and, when ./test.sh's server is
// named (TIZ_PG_HOST), on PostgreSQL:
//
// SettleToWholeUnits: ShownAmountsSettlement::settle from two places to
// none, piece by piece with the bar's reports, in a transaction rolled back
// afterwards, against a bare rounding of every amount column of the same
// tables, one UPDATE a column, also rolled back. Counters: settle_s, bare_s,
// ratio = settle_s / bare_s (target 5 or less: the settling reads every
// document and spreads its remainders, the bare rounding does neither),
// pieces, documents (settled), longest_wait_ms (the longest time between two
// reports, what a Stop may wait at most; target under 2,000 ms on the full
// company).
//
// SettlePaidDocuments: the upgrade's settling (at two places, as 1.1.5
// showed) of a company of 20,000 invoices and 20,000 receipts of 1.015, each
// paid in full by a payment of its own, so that every payment and every
// document is found holding money received at more places and kept.
// Counters: settle_s, reports (how often the bar was told and Stop could be
// answered), longest_wait_ms (the longest time between two reports),
// payments and documents kept.

#include "core/balances/shownamountssettlement.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <algorithm>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using Company = bench::GeneratedCompany;

// The amount columns fewer decimals settle, table by table.
const char *const kAmountColumns[][2] = {
    { "InvoiceDetail", "Extention" },   { "OrderDetail", "Extention" },    { "EstimateDetail", "Extention" },
    { "POrderDetail", "Extention" },    { "ReceiverDetail", "Extention" }, { "Payment", "Total" },
    { "Payment", "Deposit" },           { "Payment", "PaidAmount" },       { "PaymentDetail", "PaidAmount" },
    { "PaymentVen", "Total" },          { "PaymentVen", "Deposit" },       { "PaymentVen", "PaidAmount" },
    { "PaymentDetailVen", "PaidAmount" },
};
const char *const kHeaders[] = { "Invoice", "SOrder", "Estimate", "POrder", "Receiver" };
const char *const kHeaderAmounts[] = { "Discount", "SubTotal", "Shipping", "Tax", "Tax2", "Total", "PaidAmount" };

// Every amount rounded to whole units by the engine, a statement a column.
bool bareRounding(db::Connection &connection)
{
    for (const auto &column : kAmountColumns)
        if (!connection.execute(QStringLiteral("UPDATE %1 SET %2 = ROUND(%2)")
                                    .arg(QLatin1String(column[0]), QLatin1String(column[1]))))
            return false;
    for (const char *header : kHeaders)
        for (const char *amount : kHeaderAmounts)
            if (!connection.execute(QStringLiteral("UPDATE %1 SET %2 = ROUND(%2)")
                                        .arg(QLatin1String(header), QLatin1String(amount))))
                return false;
    return true;
}

void SettleToWholeUnits(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    double settling = 0, bare = 0, longestWait = 0;
    int pieces = 0, documents = 0;
    for (auto _ : state) {
        {
            db::Transaction kept(*connection);
            Clock::time_point last = Clock::now();
            const Clock::time_point start = last;
            pieces = 0;
            const auto settled = core::ShownAmountsSettlement::settle(
                *connection, 0, core::ShownAmountsSettlement::Shown::DecimalValue, [&](qint64, qint64) {
                    longestWait = std::max(longestWait, bench::secondsSince(last));
                    last = Clock::now();
                    ++pieces;
                    return true;
                });
            settling += bench::secondsSince(start);
            if (!settled || settled->stopped)
                return state.SkipWithError("the settling failed");
            documents = settled->documents;
            kept.rollback();
        }
        {
            db::Transaction kept(*connection);
            const Clock::time_point start = Clock::now();
            if (!bareRounding(*connection))
                return state.SkipWithError("the bare rounding failed");
            bare += bench::secondsSince(start);
            kept.rollback();
        }
    }
    if (documents == 0)
        return state.SkipWithError("nothing was settled");
    state.counters["settle_s"] = settling / double(state.iterations());
    state.counters["bare_s"] = bare / double(state.iterations());
    state.counters["ratio"] = settling / bare;
    state.counters["pieces"] = pieces;
    state.counters["documents"] = documents;
    state.counters["longest_wait_ms"] = longestWait * 1000;
}

constexpr int kPaidDocuments = 20000;

// Each side's documents of 1.015, one line each, each paid by a payment of
// its own that applied it in full.
void fillPaidDocuments(db::Connection &connection)
{
    const QString numbers = bench::numbersUpTo(connection, kPaidDocuments - 1);
    const QStringList rows {
        QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, "
                       "BalanceDue) %1 SELECT k + 1, 'I' || (k + 1), 0, 1, 0, 1.015, 1.015, 0 FROM n"),
        QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, Quantity, UnitPrice, Extention, ItemType) "
                       "%1 SELECT 'I' || (k + 1), 7, 0.145, 1.015, 2 FROM n"),
        QStringLiteral("INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                       "%1 SELECT k + 1, 'P' || (k + 1), 1, 1.015, 0, 1.015, 0 FROM n"),
        QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                       "%1 SELECT 'P' || (k + 1), 'Invoice', k + 1, 1.015, 0 FROM n"),
        QStringLiteral("INSERT INTO Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, SubTotal, Total, "
                       "BalanceDue) %1 SELECT k + 1, 'R' || (k + 1), 0, 1, 1.015, 1.015, 0 FROM n"),
        QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, Quantity, Extention, ItemType) "
                       "%1 SELECT 'R' || (k + 1), 7, 1.015, 2 FROM n"),
        QStringLiteral("INSERT INTO PaymentVen (PaymentKey, PaymentNomer, Customer, Total, Deposit, PaidAmount, "
                       "Status) %1 SELECT k + 1, 'V' || (k + 1), 1, 1.015, 0, 1.015, 0 FROM n"),
        QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                       "%1 SELECT 'V' || (k + 1), 'Receive', k + 1, 1.015, 0 FROM n"),
    };
    for (const QString &sql : rows)
        if (!connection.execute(sql.arg(numbers)))
            return;
}

void SettlePaidDocuments(benchmark::State &state, db::Engine engine)
{
    bench::BenchCompany &company = bench::BenchCompany::shared(engine, QStringLiteral("paidsettle.ddb"),
                                                               fillPaidDocuments);
    if (!company.ready())
        return state.SkipWithError(company.problem().toStdString().c_str());
    db::Connection &connection = company.connection();
    double settling = 0, longestWait = 0;
    int reports = 0, documents = 0, payments = 0;
    for (auto _ : state) {
        db::Transaction kept(connection);
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        reports = 0;
        const auto settled = core::ShownAmountsSettlement::settle(
            connection, 2, core::ShownAmountsSettlement::Shown::DecimalValue, [&](qint64, qint64) {
                longestWait = std::max(longestWait, bench::secondsSince(last));
                last = Clock::now();
                ++reports;
                return true;
            });
        settling += bench::secondsSince(start);
        if (!settled || settled->stopped)
            return state.SkipWithError("the settling failed");
        documents = int(settled->keptDocuments);
        payments = int(settled->keptPayments);
        kept.rollback();
    }
    if (payments != 2 * kPaidDocuments || documents != 2 * kPaidDocuments)
        return state.SkipWithError("not every payment and document was found");
    state.counters["settle_s"] = settling / double(state.iterations());
    state.counters["reports"] = reports;
    state.counters["longest_wait_ms"] = longestWait * 1000;
    state.counters["documents"] = documents;
    state.counters["payments"] = payments;
}

int registerAll()
{
    for (const db::Engine engine : bench::benchEngines())
        benchmark::RegisterBenchmark(("SettlePaidDocuments/" + bench::engineLabel(engine) + "/20000").c_str(),
                                     SettlePaidDocuments, engine)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    for (const db::Engine engine : bench::benchEngines())
        for (const CompanySize &size : { CompanySize::tenth(), CompanySize::full() }) {
            const Company company { engine, size };
            benchmark::RegisterBenchmark(("SettleToWholeUnits/" + company.label()).toStdString().c_str(),
                                         SettleToWholeUnits, company)
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
        }
    return 0;
}

const int registered = registerAll();

}  // namespace
