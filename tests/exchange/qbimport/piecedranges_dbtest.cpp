// A QuickBooks older than qbXML 5.0 has no iterators: its transactions are
// asked for by date ranges, a range holding more than a piece being split.
#include "exchange/qbimport/runs/qbimportrun.h"
#include "generatedpiecesfixture.h"
#include "support/manualclock.h"

#include <QDomDocument>
#include <QSet>

using namespace tiz;

namespace {

class PiecedRanges : public test::GeneratedPiecesTest
{
protected:
    PiecedRanges()
        : GeneratedPiecesTest(7)
    {
    }
    void SetUp() override
    {
        GeneratedPiecesTest::SetUp();
        if (HasFatalFailure())
            return;
        peer.setVersions({ "1.0", "1.1", "2.0", "2.1", "3.0", "4.0", "4.1" });
    }

    // The TxnIDs of the peer's invoices dated within the range (ISO texts, "" for open).
    QSet<QString> heldInvoices(const QString &from = {}, const QString &to = {})
    {
        QSet<QString> ids;
        for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet"))) {
            const QString date = invoice.firstChildElement(QStringLiteral("TxnDate")).text();
            if ((from.isEmpty() || date >= from) && (to.isEmpty() || date <= to))
                ids.insert(invoice.firstChildElement(QStringLiteral("TxnID")).text());
        }
        return ids;
    }
    QSet<QString> importedInvoices()
    {
        const QStringList ids = rows(QStringLiteral("SELECT TxnID FROM Invoice"));
        return QSet<QString>(ids.cbegin(), ids.cend());
    }
    // The invoice queries sent since that many data requests.
    QList<QDomElement> invoiceQueriesSince(qsizetype sent)
    {
        QList<QDomElement> queries;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            auto document = std::make_shared<QDomDocument>();
            document->setContent(requests[i].text);
            const QDomElement query
                = document->documentElement().firstChildElement("QBXMLMsgsRq").firstChildElement("InvoiceQueryRq");
            if (!query.isNull()) {
                documents.append(document);
                queries.append(query);
            }
        }
        return queries;
    }

    QList<std::shared_ptr<QDomDocument>> documents;
};

} // namespace

TEST_F(PiecedRanges, EveryInvoiceComesOnceInRangesOfAPieceAtMost)
{
    const qsizetype sent = peer.dataRequests().size();
    qb::QbImportRun importRun(db(), { QStringLiteral("Invoice"), true, {}, {} });
    const qb::RunOutcome outcome = importRun.run();
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(importedInvoices(), heldInvoices());
    EXPECT_EQ(outcome.count, int(heldInvoices().size()));
    EXPECT_EQ(prompts().last(), QString("Program imported %1 invoices from QuickBooks").arg(heldInvoices().size()));

    const QList<QDomElement> queries = invoiceQueriesSince(sent);
    ASSERT_GT(queries.size(), 80 / 7);
    for (const QDomElement &query : queries) {
        EXPECT_FALSE(query.hasAttribute("iterator")) << "no iterator before qbXML 5.0";
        const QString most = query.firstChildElement("MaxReturned").text();
        // One more than a piece tells a range that holds too many; a single day comes whole.
        const QDomElement range = query.firstChildElement("TxnDateRangeFilter");
        const bool oneDay = !range.isNull()
            && range.firstChildElement("FromTxnDate").text() == range.firstChildElement("ToTxnDate").text();
        EXPECT_EQ(most, oneDay ? QString() : QStringLiteral("8"));
    }
    // The first asks for everything; the ones after it for ranges.
    EXPECT_TRUE(queries.first().firstChildElement("TxnDateRangeFilter").isNull());
    EXPECT_FALSE(queries.last().firstChildElement("TxnDateRangeFilter").isNull());
}

TEST_F(PiecedRanges, TheClerksDatesBoundEveryRange)
{
    const QStringList dates = [this] {
        QStringList all;
        for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet")))
            all << invoice.firstChildElement(QStringLiteral("TxnDate")).text();
        all.sort();
        return all;
    }();
    ASSERT_GE(dates.size(), 40);
    const QString from = dates[10];
    const QString to = dates[dates.size() - 10];
    const qsizetype sent = peer.dataRequests().size();
    qb::QbImportRun importRun(db(), { QStringLiteral("Invoice"), false, from, to });
    const qb::RunOutcome outcome = importRun.run();
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(importedInvoices(), heldInvoices(from, to));
    for (const QDomElement &query : invoiceQueriesSince(sent)) {
        const QDomElement range = query.firstChildElement("TxnDateRangeFilter");
        ASSERT_FALSE(range.isNull());
        EXPECT_GE(range.firstChildElement("FromTxnDate").text(), from);
        EXPECT_LE(range.firstChildElement("ToTxnDate").text(), to);
    }
}

TEST_F(PiecedRanges, TheProgressOnlyMovesForwardAndFollowsTheInvoicesRead)
{
    // The invoices run up to a week before today.
    QString latest;
    for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet")))
        latest = std::max(latest, invoice.firstChildElement(QStringLiteral("TxnDate")).text());
    const test::ManualClock clock(QDateTime(QDate::fromString(latest, Qt::ISODate).addDays(7), QTime(10, 0)));
    QList<std::pair<qint64, qint64>> progress;
    qb::RunHooks hooks;
    hooks.progress = [&](int position, int count) { progress.append({ position, count }); };
    qb::QbImportRun importRun(db(), { QStringLiteral("Invoice"), true, {}, {} });
    importRun.setHooks(hooks);
    const qb::RunOutcome outcome = importRun.run();
    EXPECT_TRUE(outcome.read);
    const qint64 total = heldInvoices().size();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), std::make_pair(total, total));
    for (qsizetype i = 1; i < progress.size(); ++i) {
        const auto [before, beforeCount] = progress[i - 1];
        const auto [position, count] = progress[i];
        EXPECT_LE(before, position) << i;
        EXPECT_LE(before * count, position * beforeCount) << "the share shown fell at " << i;
    }
    // Half the invoices read shows as about half done: the estimate follows
    // the records, not the days of the two centuries an open range spans.
    for (const auto &[position, count] : progress)
        if (position == total / 2) {
            EXPECT_GE(position * 4, count) << count;
            EXPECT_LE(position * 4, count * 3) << count;
            break;
        }
}
