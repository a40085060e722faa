// A whole "Invoice" import (customers, items, 5,000 invoices with about six
// lines, a group in every third) into a fresh SQLite database, against
// reading the same answers alone. The answers (the pieces a QuickBooks of
// qbXML 13.0 gives) are recorded once from the test peer and replayed, so the
// peer's own work is not measured.
//
// Over distance (InvoiceRunOverDistance/<delay ms>/<invoices>, with
// TIZ_PG_HOST): a run of 100 or 300 invoices (and the same 300 customers and
// 300 items) into a fresh PostgreSQL database through the latency proxy of
// bench/support at 1 and 10 ms: its round trips and time, per invoice, and
// the floor (the round trips times the delay). What an invoice adds is the
// difference of the two sizes over 200: a few round trips, whatever its
// lines.
#include "db/databasebuilder.h"
#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "exchange/processor/requestprocessor.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "qbpeergenerated.h"
#include "qbpeerprocessor.h"
#include "support/benchcompany.h"
#include "support/latencyproxy.h"
#include "support/scriptedresponder.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <sys/resource.h>

namespace {

using namespace tiz;

// The answers by the request they answer, as the run asks them (in pieces:
// an iterator's requests to continue are alike, so each has its answers in turn).
struct Recording
{
    QHash<QString, QStringList> answers;
    QList<std::pair<int, QString>> parsed; // kind and answer, in the run's order
    qint64 bytes = 0;
};

// The query kind of a request, by its request element.
int kindOf(const QString &request)
{
    static const std::pair<const char *, int> kinds[] = { { "<CustomerQueryRq", 0 }, { "<VendorQueryRq", 2 },
        { "<ItemQueryRq", 4 }, { "<InvoiceQueryRq", 8 }, { "<ShipMethodQueryRq", 11 }, { "<CustomerMsgQueryRq", 12 },
        { "<CustomerTypeQueryRq", 13 }, { "<JobTypeQueryRq", 14 }, { "<VendorTypeQueryRq", 15 },
        { "<TermsQueryRq", 16 }, { "<PaymentMethodQueryRq", 17 }, { "<SalesTaxCodeQueryRq", 18 } };
    for (const auto &[element, kind] : kinds)
        if (request.contains(QLatin1String(element)))
            return kind;
    return -1;
}

// A fresh company database in a temporary folder.
std::unique_ptr<db::Connection> freshDatabase(const QTemporaryDir &folder, int number)
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(db::ConnectionParameters::sqliteFile(folder.filePath(QStringLiteral("bench%1.db").arg(number)), true));
    schema::DatabaseBuilder builder(*connection, {});
    builder.createTables();
    builder.addDefaultRows();
    return connection;
}

// The peer's processor, keeping every query it answers.
class RecordingProcessor : public test::QbPeerProcessor
{
public:
    RecordingProcessor(test::QbPeer &peer, Recording &recording)
        : QbPeerProcessor(peer)
        , m_recording(recording)
    {
    }
    qb::ProcessorResult<QString> processRequest(const QString &ticket, const QString &request) override
    {
        const qb::ProcessorResult<QString> answer = QbPeerProcessor::processRequest(ticket, request);
        if (!test::QbPeer::isVersionQuery(request)) {
            m_recording.answers[request].append(answer.value);
            m_recording.parsed.append({ kindOf(request), answer.value });
            m_recording.bytes += answer.value.size() * 2;
        }
        return answer;
    }

private:
    Recording &m_recording;
};

// The recorded run of a generated company of that many invoices.
const Recording &recording(int invoices = 5000, int items = 5000)
{
    static std::map<int, Recording> recordings;
    const auto known = recordings.find(invoices * 100000 + items);
    if (known != recordings.end())
        return known->second;
    Recording &result = recordings[invoices * 100000 + items];
    test::QbPeer peer;
    test::generateCompany(peer.company(), { 300, 60, items, invoices, 0, 0 });
    qb::setRequestProcessorFactory([&] { return std::make_unique<RecordingProcessor>(peer, result); });
    // The run's queries, in its order: one import into a throwaway database.
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    QTemporaryDir folder;
    auto connection = freshDatabase(folder, 0);
    modQuickBooks::OpenQbSession();
    qb::QbImportRun(*connection, { QStringLiteral("Invoice"), true, {}, {} }).run();
    modQuickBooks::CloseQbSession();
    modQuickBooks::ReleaseQbCollections();
    return result;
}

// Answers every query from the recording, as a QuickBooks of qbXML 13.0.
class ReplayProcessor : public qb::RequestProcessor
{
public:
    explicit ReplayProcessor(const Recording &recorded = recording())
        : m_recorded(recorded)
    {
    }
    qb::ProcessorStatus openConnection(const QString &, const QString &) override { return {}; }
    qb::ProcessorResult<QString> beginSession(const QString &, int) override { return { "{replay}", {} }; }
    qb::ProcessorResult<QString> processRequest(const QString &, const QString &request) override
    {
        if (request.contains(QStringLiteral("HostQueryRq")))
            return { QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><HostQueryRs statusCode=\"0\" "
                                    "statusSeverity=\"Info\" statusMessage=\"Status OK\"><HostRet>"
                                    "<SupportedQBXMLVersion>13.0</SupportedQBXMLVersion></HostRet></HostQueryRs>"
                                    "</QBXMLMsgsRs></QBXML>"),
                {} };
        // Each run asks the same requests: the answers go round.
        const QStringList answers = m_recorded.answers.value(request);
        const qsizetype turn = m_turns[request]++;
        return { answers.isEmpty() ? QString() : answers[turn % answers.size()], {} };
    }
    qb::ProcessorStatus endSession(const QString &) override { return {}; }
    qb::ProcessorStatus closeConnection() override { return {}; }
    qb::ProcessorResult<QString> companyFileName(const QString &) override { return { "replay.QBW", {} }; }
    qb::ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &) override { return { { "13.0" }, {} }; }

private:
    const Recording &m_recorded;
    QHash<QString, qsizetype> m_turns; // the answers of each request given so far
};

void useReplay()
{
    recording();
    qb::setRequestProcessorFactory([] { return std::make_unique<ReplayProcessor>(); });
    modQuickBooks::OpenQbSession();
}

void addMemoryCounters(benchmark::State &state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["answers_MiB"] = double(recording().bytes) / (1024.0 * 1024.0);
}

void BM_ReadAnswersAlone(benchmark::State &state)
{
    useReplay();
    for (auto _ : state) {
        for (const auto &[kind, answer] : recording().parsed)
            benchmark::DoNotOptimize(modQuickBooks::ParseResponse(answer, kind));
        modQuickBooks::ReleaseQbCollections();
    }
    addMemoryCounters(state);
}
BENCHMARK(BM_ReadAnswersAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InvoiceRunIntoFreshDatabase(benchmark::State &state)
{
    useReplay();
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    QTemporaryDir folder;
    int number = 0;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto connection = freshDatabase(folder, ++number);
        state.ResumeTiming();
        imported = qb::QbImportRun(*connection, { QStringLiteral("Invoice"), true, {}, {} }).run().count;
    }
    // A replay that lost its way would import nothing, fast.
    if (imported != 5000)
        state.SkipWithError(qPrintable(QStringLiteral("the run imported %1 of the 5,000 invoices").arg(imported)));
    state.counters["invoices"] = imported;
    addMemoryCounters(state);
}
BENCHMARK(BM_InvoiceRunIntoFreshDatabase)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same run again over the imported database: everything is found and rewritten.
void BM_SecondInvoiceRun(benchmark::State &state)
{
    useReplay();
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    QTemporaryDir folder;
    auto connection = freshDatabase(folder, 0);
    qb::QbImportRun(*connection, { QStringLiteral("Invoice"), true, {}, {} }).run();
    for (auto _ : state)
        qb::QbImportRun(*connection, { QStringLiteral("Invoice"), true, {}, {} }).run();
    addMemoryCounters(state);
}
BENCHMARK(BM_SecondInvoiceRun)->Unit(benchmark::kMillisecond)->Iterations(2);

// The items of a run over distance, whatever its invoices.
constexpr int kDistantItems = 300;

void InvoiceRunOverDistance(benchmark::State &state)
{
    const int delayMs = int(state.range(0));
    const int invoices = int(state.range(1));
    const Recording &recorded = recording(invoices, kDistantItems);
    qb::setRequestProcessorFactory([&recorded] { return std::make_unique<ReplayProcessor>(recorded); });
    modQuickBooks::OpenQbSession();
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    bench::BenchCompany company(db::Engine::Postgres, QStringLiteral("qbimport%1_%2.ddb").arg(delayMs).arg(invoices));
    if (!company.ready()) {
        state.SkipWithError(qPrintable(company.problem()));
        return;
    }
    bench::LatencyProxy proxy(qEnvironmentVariable("TIZ_PG_HOST"), qEnvironmentVariableIntValue("TIZ_PG_PORT"));
    db::Connection proxied;
    if (!proxy.isListening()
        || !proxied.open(db::ConnectionParameters::postgres(QStringLiteral("127.0.0.1"), proxy.port(),
            company.connection().scalar(QStringLiteral("SELECT current_database()")).toText(),
            qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD")))) {
        state.SkipWithError("the proxy could not be reached");
        return;
    }
    proxy.setDelay(std::chrono::milliseconds(delayMs));
    int imported = 0;
    long long trips = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        const long long before = proxy.turns();
        const auto started = std::chrono::steady_clock::now();
        imported = qb::QbImportRun(proxied, { QStringLiteral("Invoice"), true, {}, {} }).run().count;
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        trips = proxy.turns() - before;
    }
    proxy.setDelay(std::chrono::milliseconds(0));
    modQuickBooks::CloseQbSession();
    modQuickBooks::ReleaseQbCollections();
    if (imported != invoices) {
        state.SkipWithError(qPrintable(QStringLiteral("the run imported %1 of the %2 invoices").arg(imported).arg(invoices)));
        return;
    }
    const qint64 lines = proxied.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail")).toInteger();
    state.counters["invoices"] = imported;
    state.counters["lines_per_invoice"] = double(lines) / imported;
    state.counters["round_trips"] = double(trips);
    state.counters["round_trips_per_invoice"] = double(trips) / imported;
    state.counters["ms_per_invoice"] = seconds.back() * 1000 / imported;
    // The floor: the run's round trips at this delay, nothing else.
    state.counters["floor_ms_per_invoice"] = double(trips) * delayMs / imported;
}

int registerDistantRuns()
{
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        benchmark::RegisterBenchmark("InvoiceRunOverDistance/pg", InvoiceRunOverDistance)
            ->ArgsProduct({ { 1, 10 }, { 100, 300 } })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

const int distantRunsRegistered = registerDistantRuns();

} // namespace
