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
// Counters: settle_s, cpu_s (this process's processor time in it: on SQLite
// the engine's work too, what to read on a busy machine), reports (how often
// the bar was told and Stop could be answered), longest_wait_ms (the longest
// time between two reports), after_last_report_ms (from the last report to
// the end, where Stop is not answered either), payments and documents kept.
//
// SettlePaidRoundTrips: the same settling on PostgreSQL through a latency
// proxy of 1 ms, at 2,000 and 20,000 paid documents a side. Counters:
// round_trips (the exchanges the settling waited for), reports, and
// round_trips_per_report: a piece costs a few round trips whatever it
// holds, so the trips grow with the pieces alone, a few a report at both
// sizes; settle_s (the whole settling at that distance) and cpu_s.

#include "core/balances/shownamountssettlement.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"
#include "support/cputime.h"
#include "support/latencyproxy.h"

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
void fillPaidDocuments(db::Connection &connection, int count)
{
    const QString numbers = bench::numbersUpTo(connection, count - 1);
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

// The company of `count` paid documents a side, one for the whole run.
bench::BenchCompany &paidCompany(db::Engine engine, int count)
{
    return bench::BenchCompany::shared(engine, QStringLiteral("paidsettle%1.ddb").arg(count),
                                       [count](db::Connection &connection) { fillPaidDocuments(connection, count); });
}

// One settling of the paid documents, rolled back afterwards.
struct PaidSettling
{
    double seconds = 0;
    double cpuSeconds = 0;
    double longestWait = 0;
    double afterLastReport = 0;
    int reports = 0;
    qint64 keptDocuments = 0;
    qint64 keptPayments = 0;
    bool settled = false;
};

PaidSettling settlePaidDocuments(db::Connection &connection)
{
    PaidSettling run;
    db::Transaction kept(connection);
    Clock::time_point last = Clock::now();
    const Clock::time_point start = last;
    const double cpuStart = bench::processCpuSeconds();
    const auto settled = core::ShownAmountsSettlement::settle(
        connection, 2, core::ShownAmountsSettlement::Shown::DecimalValue, [&](qint64, qint64) {
            run.longestWait = std::max(run.longestWait, bench::secondsSince(last));
            last = Clock::now();
            ++run.reports;
            return true;
        });
    run.cpuSeconds = bench::processCpuSeconds() - cpuStart;
    run.afterLastReport = bench::secondsSince(last);
    run.seconds = bench::secondsSince(start);
    run.settled = settled && !settled->stopped;
    if (settled) {
        run.keptDocuments = settled->keptDocuments;
        run.keptPayments = settled->keptPayments;
    }
    kept.rollback();
    return run;
}

// False, with the benchmark skipped, unless every payment and document of
// `count` a side was found and kept.
bool keptEvery(benchmark::State &state, const PaidSettling &run, int count)
{
    if (!run.settled) {
        state.SkipWithError("the settling failed");
        return false;
    }
    if (run.keptPayments != 2 * count || run.keptDocuments != 2 * count) {
        state.SkipWithError("not every payment and document was found");
        return false;
    }
    return true;
}

void SettlePaidDocuments(benchmark::State &state, db::Engine engine)
{
    bench::BenchCompany &company = paidCompany(engine, kPaidDocuments);
    if (!company.ready())
        return state.SkipWithError(company.problem().toStdString().c_str());
    PaidSettling run;
    double settling = 0, cpu = 0;
    for (auto _ : state) {
        run = settlePaidDocuments(company.connection());
        if (!keptEvery(state, run, kPaidDocuments))
            return;
        settling += run.seconds;
        cpu += run.cpuSeconds;
    }
    state.counters["settle_s"] = settling / double(state.iterations());
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["reports"] = run.reports;
    state.counters["longest_wait_ms"] = run.longestWait * 1000;
    state.counters["after_last_report_ms"] = run.afterLastReport * 1000;
    state.counters["documents"] = double(run.keptDocuments);
    state.counters["payments"] = double(run.keptPayments);
}

void SettlePaidRoundTrips(benchmark::State &state)
{
    const int count = int(state.range(0));
    bench::BenchCompany &company = paidCompany(db::Engine::Postgres, count);
    if (!company.ready())
        return state.SkipWithError(company.problem().toStdString().c_str());
    bench::LatencyProxy proxy(qEnvironmentVariable("TIZ_PG_HOST"), qEnvironmentVariableIntValue("TIZ_PG_PORT"));
    db::Connection proxied;
    if (!proxy.isListening()
        || !proxied.open(db::ConnectionParameters::postgres(
            QStringLiteral("127.0.0.1"), proxy.port(),
            company.connection().scalar(QStringLiteral("SELECT current_database()")).toText(),
            qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD"))))
        return state.SkipWithError("the proxy could not be reached");
    proxy.setDelay(std::chrono::milliseconds(1));
    PaidSettling run;
    long long trips = 0;
    for (auto _ : state) {
        const long long before = proxy.turns();
        run = settlePaidDocuments(proxied);
        trips = proxy.turns() - before;
        if (!keptEvery(state, run, count))
            break;
    }
    proxy.setDelay(std::chrono::milliseconds(0));
    if (!run.settled)
        return;
    state.counters["round_trips"] = double(trips);
    state.counters["reports"] = run.reports;
    state.counters["round_trips_per_report"] = double(trips) / run.reports;
    state.counters["settle_s"] = run.seconds;
    state.counters["cpu_s"] = run.cpuSeconds;
}

int registerAll()
{
    for (const db::Engine engine : bench::benchEngines())
        benchmark::RegisterBenchmark(("SettlePaidDocuments/" + bench::engineLabel(engine) + "/20000").c_str(),
                                     SettlePaidDocuments, engine)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        benchmark::RegisterBenchmark("SettlePaidRoundTrips/pg", SettlePaidRoundTrips)
            ->Arg(kPaidDocuments / 10)
            ->Arg(kPaidDocuments)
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
