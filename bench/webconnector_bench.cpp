// The "Invoice" import of a generated company (300 customers, 2,000 items,
// 2,000 invoices) into a fresh SQLite database: through the program's Web
// Connector service, with a client playing the Web Connector over loopback
// HTTP in front of the qbXML test peer, against the same run with the peer
// as the request processor. Both runs have the peer answer; the difference
// is the service, the SOAP envelopes and the waits.
#include "db/databasebuilder.h"
#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "exchange/processor/requestprocessor.h"
#include "exchange/webconnector/webconnectorprocessor.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "qbpeergenerated.h"
#include "qbpeerprocessor.h"
#include "support/scriptedresponder.h"
#include "webconnectorclient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace tiz;

test::QbPeer &generatedPeer()
{
    static test::QbPeer *peer = [] {
        auto *made = new test::QbPeer;
        test::generateCompany(made->company(), { 300, 60, 2000, 2000, 0, 0 });
        return made;
    }();
    return *peer;
}

std::unique_ptr<db::Connection> freshDatabase(const QTemporaryDir &folder, int number)
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(db::ConnectionParameters::sqliteFile(
        folder.filePath(QStringLiteral("webconnector%1.db").arg(number)), true));
    schema::DatabaseBuilder builder(*connection, {});
    builder.createTables();
    builder.addDefaultRows();
    return connection;
}

// Opens the session, runs the import and closes the session, as the import window does.
qb::RunOutcome invoiceRun(db::Connection &connection)
{
    modQuickBooks::ReleaseQbCollections();
    modQuickBooks::OpenQbSession();
    const qb::RunOutcome outcome
        = qb::QbImportRun(connection, { QStringLiteral("Invoice"), true, {}, {} }).run();
    modQuickBooks::CloseQbSession();
    return outcome;
}

void runInvoices(benchmark::State &state, const std::function<void()> &install,
    const std::function<void()> &checkAfterRun)
{
    test::QbPeer &peer = generatedPeer();
    (void)peer;
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    QTemporaryDir folder;
    int number = 0;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto connection = freshDatabase(folder, ++number);
        install();
        state.ResumeTiming();
        const qb::RunOutcome outcome = invoiceRun(*connection);
        state.PauseTiming();
        imported = outcome.count;
        if (!outcome.read)
            state.SkipWithError("the import read nothing");
        checkAfterRun();
        state.ResumeTiming();
    }
    state.counters["invoices"] = imported;
}

void BM_InvoiceRunAgainstThePeer(benchmark::State &state)
{
    test::QbPeer &peer = generatedPeer();
    runInvoices(
        state,
        [&peer] {
            qb::setRequestProcessorFactory(
                [&peer] { return std::make_unique<test::QbPeerProcessor>(peer); });
        },
        [] {});
}
BENCHMARK(BM_InvoiceRunAgainstThePeer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InvoiceRunThroughTheWebConnector(benchmark::State &state)
{
    test::QbPeer &peer = generatedPeer();
    QTemporaryDir folder;
    qb::webconnector::ConnectorSettings settings;
    settings.enabled = true;
    settings.port = 0;
    settings.userName = QStringLiteral("clerk");
    settings.password = QStringLiteral("bench");
    settings.appId = settings.ownerId = settings.fileId = QStringLiteral("{00000000-0000-0000-0000-000000000002}");
    settings.qwcPath = folder.filePath(QStringLiteral("Izeziv.qwc"));
    std::unique_ptr<test::WebConnectorClient> client;
    runInvoices(
        state,
        [&] {
            client = std::make_unique<test::WebConnectorClient>(peer);
            client->setLogin(settings.userName, settings.password);
            qb::setRequestProcessorFactory([&] {
                auto made = std::make_unique<qb::webconnector::WebConnectorProcessor>(settings);
                qb::webconnector::WebConnectorProcessor *link = made.get();
                client->setUrlSource([link] { return link->serviceUrl(); });
                link->setLoginWaitHook([&] { client->start(); });
                return made;
            });
        },
        [&] {
            // The answer to closeConnection reaches the client on the next events.
            const QDeadlineTimer deadline(5000);
            while (!client->finished() && !deadline.hasExpired()) {
                QEventLoop loop;
                QTimer::singleShot(2, &loop, &QEventLoop::quit);
                loop.exec();
            }
            if (!client->finished())
                state.SkipWithError("the Web Connector's session did not close");
        });
}
BENCHMARK(BM_InvoiceRunThroughTheWebConnector)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
