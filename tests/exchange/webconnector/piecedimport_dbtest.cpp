// QuickBooks' answer to a long query is larger than the Web Connector's
// service takes at once: the import asks for it in pieces, and stores each
// piece as it arrives.
#include "exchange/qbimport/runs/qbimportrun.h"
#include "exchange/qbimport/pieces/querypieces.h"
#include "exchange/webconnector/soapmessage.h"
#include "qbpeergenerated.h"
#include "support/manualclock.h"
#include "webconnectorrun.h"

#include <QDomElement>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <functional>

using namespace tiz;

namespace {

// The records a piece holds, for the length of a test.
class PieceSize
{
public:
    explicit PieceSize(int records) { qb::QueryPieces::setPieceSize(records); }
    ~PieceSize() { qb::QueryPieces::setPieceSize(0); }
};

class PiecedImport : public test::WebConnectorRun
{
protected:
    void SetUp() override
    {
        WebConnectorRun::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(ui::vbOK);
        test::GeneratedCompanySize size;
        size.customers = 30;
        size.vendors = 5;
        size.items = 40;
        size.invoices = 120;
        size.bills = 5;
        size.purchaseOrders = 5;
        test::generateCompany(peer.company(), size);
    }

    // The body of the Web Connector's call that would carry QuickBooks'
    // answer to the whole invoice query, asked of the peer itself.
    qint64 wholeInvoiceAnswerBytes()
    {
        EXPECT_TRUE(modQuickBooks::OpenQbSession());
        QString from;
        QString to;
        QString answer;
        EXPECT_TRUE(modQuickBooks::ProcessQbRequest(modQuickBooks::BuildQueryRequest(8, from, to).value, answer));
        modQuickBooks::CloseQbSession();
        return qb::webconnector::SoapReply::call(QStringLiteral("receiveResponseXML"),
            { { "ticket", QString(32, u'0') }, { "response", answer }, { "hresult", QString() },
                { "message", QString() } })
            .size();
    }

    void refusedThenNextImport(bool closesAfterRefusal, bool ticketAfterResponse = false)
    {
        const qint64 whole = wholeInvoiceAnswerBytes();
        settings.limits.bodyLimit = whole / 2; // the lists fit, the invoices do not
        settings.limits.bodyBytesInFlight = 4 * settings.limits.bodyLimit;
        settings.timeoutSeconds = 120; // not waited for: the refusal ends the wait
        client.setClosingAfterFailedCall(closesAfterRefusal);
        client.setTicketAfterResponse(ticketAfterResponse);
        const PieceSize pieces(1000); // the whole answer in one piece
        useWebConnector();

        QElapsedTimer waited;
        waited.start();
        const qb::RunOutcome outcome = importInvoices();
        // Ended by the refusal or the closed session, not by the time-out.
        EXPECT_LT(waited.elapsed(), settings.timeoutSeconds * 1000);
        EXPECT_EQ(outcome.count, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice")), 0);
        ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
        const QStringList lines = prompts().first().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << prompts().first().toStdString();
        const QRegularExpression reason(QStringLiteral(
            "^QuickBooks' answer \\(([0-9,.]+) bytes\\) was larger than the ([0-9,.]+) bytes this program takes at "
            "once\\. Ask for fewer records at a time: for documents, a shorter date range\\.$"));
        const QRegularExpressionMatch said = reason.match(lines[0]);
        ASSERT_TRUE(said.hasMatch()) << lines[0].toStdString();
        EXPECT_EQ(QLocale().toLongLong(said.captured(2)), settings.limits.bodyLimit);
        EXPECT_GT(QLocale().toLongLong(said.captured(1)), settings.limits.bodyLimit);
        EXPECT_EQ(lines[1], QStringLiteral("The import now asks QuickBooks for fewer records at a time: import again "
                                           "to read the rest."));
        EXPECT_EQ(lines[2], QStringLiteral("0 records were imported before; the rest were not read."));
        ASSERT_TRUE(spinEventsUntil([this] { return client.finished(); }));

        // The next import asks for fewer records a piece, each answer under the limit.
        client.setClosingAfterFailedCall(false);
        client.setTicketAfterResponse(false);
        QList<int> asks;
        client.setRequestHook([&](const QString &request) {
            if (request.contains(u"<InvoiceQueryRq"))
                asks << request.section(QStringLiteral("<MaxReturned>"), 1).section(u'<', 0, 0).toInt();
        });
        const qsizetype logged = client.log().size();
        const qb::RunOutcome second = importInvoices();
        EXPECT_EQ(second.count, 120);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice")), 120);
        EXPECT_EQ(prompts().last(), QStringLiteral("Program imported 120 invoices from QuickBooks"));
        ASSERT_FALSE(asks.isEmpty());
        for (const int most : asks)
            EXPECT_LT(most, 1000);
        EXPECT_GT(asks.size(), 2);
        const QString calls = client.log().mid(logged).join(u'\n');
        EXPECT_FALSE(calls.contains(QStringLiteral("failed"))) << calls.toStdString();
    }

    qb::RunOutcome importInvoices(const qb::RunHooks &hooks = {})
    {
        modQuickBooks::ReleaseQbCollections();
        EXPECT_TRUE(modQuickBooks::OpenQbSession());
        qb::QbImportRun importRun(connection(), { QStringLiteral("Invoice"), true, {}, {} });
        importRun.setHooks(hooks);
        const qb::RunOutcome outcome = importRun.run();
        modQuickBooks::CloseQbSession();
        return outcome;
    }
};

} // namespace

TEST_F(PiecedImport, AnAnswerLargerThanTheServiceTakesComesInPiecesEachStoredAsItArrives)
{
    const qint64 whole = wholeInvoiceAnswerBytes();
    settings.limits.bodyLimit = whole / 3;
    settings.limits.bodyBytesInFlight = 4 * settings.limits.bodyLimit;
    const PieceSize pieces(10);
    // What another clerk sees each time the next piece of invoices is asked.
    const std::unique_ptr<db::Connection> other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    QList<qint64> storedBeforeEachPiece;
    client.setRequestHook([&](const QString &request) {
        if (request.contains(u"<InvoiceQueryRq") && request.contains(u"iterator=\"Continue\""))
            storedBeforeEachPiece << other->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger();
    });
    QList<std::pair<int, int>> progress;
    qb::RunHooks hooks;
    hooks.progress = [&](int position, int count) { progress.append({ position, count }); };
    useWebConnector();

    const qb::RunOutcome outcome = importInvoices(hooks);
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.count, 120);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice")), 120);
    EXPECT_EQ(prompts().last(), QStringLiteral("Program imported 120 invoices from QuickBooks"));
    EXPECT_EQ(peer.lastRefusal(), "");

    // Eleven more pieces after the first, each asked once the one before was committed.
    QList<qint64> expected;
    for (qint64 stored = 10; stored < 120; stored += 10)
        expected << stored;
    EXPECT_EQ(storedBeforeEachPiece, expected);

    // The progress runs over all the invoices, never back, and ends at the last.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), std::make_pair(120, 120));
    for (qsizetype i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1].first, progress[i].first);
    EXPECT_TRUE(spinEventsUntil([this] { return client.finished(); }));
}

// An answer over the limit is named (its size, the limit, what to do) as soon
// as it is refused, whatever the Web Connector does next; the import then asks
// for fewer records a piece, so that the next one reads everything.
TEST_F(PiecedImport, AnAnswerOverTheLimitIsNamedAtOnceAndTheNextImportAsksForFewerRecords)
{
    refusedThenNextImport(false);
}

TEST_F(PiecedImport, AnAnswerOverTheLimitIsNamedWhenTheWebConnectorClosesTheSessionAfterIt)
{
    refusedThenNextImport(true);
}

// What an answer over the limit taught is kept in the user's settings, not
// in the running program: every later import, after a restart too, asks a
// smaller piece first, the one after the first of them as many records as the
// longest invoices seen let fit, and no answer passes the limit again.
TEST_F(PiecedImport, AfterAnAnswerOverTheLimitEveryLaterImportAsksASmallerPieceFirst)
{
    const qint64 whole = wholeInvoiceAnswerBytes();
    settings.limits.bodyLimit = whole / 2;
    settings.limits.bodyBytesInFlight = 4 * settings.limits.bodyLimit;
    settings.timeoutSeconds = 120;
    useWebConnector();
    QList<int> asks;
    client.setRequestHook([&](const QString &request) {
        if (request.contains(u"<InvoiceQueryRq"))
            asks << request.section(QStringLiteral("<MaxReturned>"), 1).section(u'<', 0, 0).toInt();
    });
    // The import's own piece holds the whole year: its answer is refused.
    EXPECT_EQ(importInvoices().count, 0);
    ASSERT_EQ(asks, QList<int> { qb::QueryPieces::kPieceSize });
    ASSERT_TRUE(spinEventsUntil([this] { return client.finished(); }));

    QList<qsizetype> pieces;
    for (const char *run : { "the next import", "the one after it" }) {
        SCOPED_TRACE(run);
        asks.clear();
        const qsizetype logged = client.log().size();
        EXPECT_EQ(importInvoices().count, 120);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice")), 120);
        ASSERT_FALSE(asks.isEmpty());
        EXPECT_LT(asks.first(), qb::QueryPieces::kPieceSize);
        ASSERT_TRUE(spinEventsUntil([this] { return client.finished(); }));
        const QString calls = client.log().mid(logged).join(u'\n');
        EXPECT_FALSE(calls.contains(QStringLiteral("failed"))) << calls.toStdString();
        pieces << asks.size();
    }
    // Sized from its first piece by the invoices seen, the second reads them in fewer pieces.
    EXPECT_LT(pieces[1], pieces[0]);
}

// Its ticket beyond the part of it read, the refused answer could be anyone's:
// the run goes on until the Web Connector closes the session, then names it.
TEST_F(PiecedImport, AnAnswerOverTheLimitWhoseTicketIsNotReadIsNamedOnceTheWebConnectorClosesTheSession)
{
    refusedThenNextImport(true, true);
}

// The service is reachable before anyone logs in: a call over the limit ends
// the run only when its beginning carries the session's ticket. Any other is
// refused and the run takes the Web Connector's next answer.
TEST_F(PiecedImport, AnOversizedCallWithoutTheSessionsTicketIsRefusedAndTheRunGoesOn)
{
    const qint64 whole = wholeInvoiceAnswerBytes();
    settings.limits.bodyLimit = whole / 3;
    settings.limits.bodyBytesInFlight = 4 * settings.limits.bodyLimit;
    settings.timeoutSeconds = 120;
    const PieceSize pieces(10);
    using Parameters = test::WebConnectorClient::Parameters;
    const QString filler(settings.limits.bodyLimit, u'x');
    const QString hresult;
    struct Case
    {
        const char *name;
        std::function<QByteArray(const QString &ticket)> body;
    };
    const QList<Case> cases {
        { "another ticket",
            [&](const QString &) {
                return qb::webconnector::SoapReply::call(QStringLiteral("receiveResponseXML"),
                    { { "ticket", QString(32, u'0') }, { "response", filler }, { "hresult", hresult } });
            } },
        { "no ticket",
            [&](const QString &) {
                return qb::webconnector::SoapReply::call(
                    QStringLiteral("receiveResponseXML"), { { "response", filler }, { "hresult", hresult } });
            } },
        { "the session's ticket beyond the part read",
            [&](const QString &ticket) {
                return qb::webconnector::SoapReply::call(QStringLiteral("receiveResponseXML"),
                    Parameters { { "response", filler }, { "ticket", ticket }, { "hresult", hresult } });
            } },
        { "not an envelope", [&](const QString &) { return filler.toUtf8(); } },
    };
    useWebConnector();
    for (const Case &item : cases) {
        int status = 0;
        client.setRequestHook([&](const QString &request) {
            if (status == 0 && request.contains(u"<InvoiceQueryRq"))
                status = client.post(item.body(client.ticket()), QStringLiteral("receiveResponseXML")).status;
        });
        const qb::RunOutcome outcome = importInvoices();
        EXPECT_EQ(status, 400) << item.name;
        EXPECT_EQ(outcome.count, 120) << item.name;
        EXPECT_EQ(prompts().last().toStdString(), "Program imported 120 invoices from QuickBooks") << item.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice")), 120) << item.name;
        ASSERT_TRUE(spinEventsUntil([this] { return client.finished(); })) << item.name;
        EXPECT_FALSE(client.log().join(u'\n').contains(QStringLiteral("failed"))) << item.name;
    }
}

// A QuickBooks older than qbXML 5.0 has no iterators: the invoices come by
// date ranges, and the percent the Web Connector shows follows them forward.
TEST_F(PiecedImport, AnOlderQuickBooksShowsTheWebConnectorAPercentThatOnlyMovesForward)
{
    peer.setVersions({ "1.0", "1.1", "2.0", "2.1", "3.0", "4.0", "4.1" });
    QString latest; // the invoices run up to a week before today
    for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet")))
        latest = std::max(latest, invoice.firstChildElement(QStringLiteral("TxnDate")).text());
    const test::ManualClock clock(QDateTime(QDate::fromString(latest, Qt::ISODate).addDays(7), QTime(10, 0)));
    const PieceSize pieces(10);
    useWebConnector();

    const qb::RunOutcome outcome = importInvoices();
    EXPECT_EQ(outcome.count, 120);
    ASSERT_TRUE(spinEventsUntil([this] { return client.finished(); }));
    const QList<int> percents = client.percentages();
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    for (qsizetype i = 1; i < percents.size(); ++i)
        EXPECT_LE(percents[i - 1], percents[i]) << i;
    // It moves with the ranges read, not held at one figure.
    EXPECT_GE(QSet<int>(percents.cbegin(), percents.cend()).size(), 5);
}
