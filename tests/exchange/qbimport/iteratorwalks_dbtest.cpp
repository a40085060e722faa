// QuickBooks walks a long answer with an iterator: one whose pieces stop
// advancing, or that QuickBooks no longer knows, ends the import, which says
// what it read and what it did not.
#include "exchange/qbimport/runs/qbimportrun.h"
#include "generatedpiecesfixture.h"

using namespace tiz;

namespace {

class IteratorWalks : public test::GeneratedPiecesTest
{
protected:
    IteratorWalks()
        : GeneratedPiecesTest(10)
    {
    }

    qb::RunOutcome importInvoices(const qb::RunHooks &hooks = {})
    {
        qb::QbImportRun importRun(db(), { QStringLiteral("Invoice"), true, {}, {} });
        importRun.setHooks(hooks);
        return importRun.run();
    }
    int invoiceQueries() const
    {
        int queries = 0;
        for (const test::PeerRequest &request : peer.dataRequests())
            queries += request.text.contains(QStringLiteral("<InvoiceQueryRq")) ? 1 : 0;
        return queries;
    }
};

} // namespace

TEST_F(IteratorWalks, AnIteratorThatGivesTheSameRecordsAgainStopsTheImportSayingWhatWasNotRead)
{
    // From the invoices' first piece on (the walks of the customers and items before it run as usual).
    qb::RunHooks hooks;
    hooks.progress = [&](int, int) { peer.company().stallIterators(true); };
    const qb::RunOutcome outcome = importInvoices(hooks);
    // The first piece, the second (new records), then the second again: the walk stops there.
    EXPECT_EQ(invoiceQueries(), 3);
    EXPECT_EQ(outcome.count, 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 20);
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_EQ(prompts().last(),
        QStringLiteral("Program imported 20 invoices from QuickBooks\r\nQuickBooks' iterator stopped advancing: it gave "
                       "the same records again, with 60 still to come after 20 read. The import stopped; those 60 "
                       "records were not read."));
    EXPECT_FALSE(prompts().join(u'\n').contains(QStringLiteral("Error from QuickBooks")));
}

// New records each time, but a count of those still to come that does not
// fall: the walk might never end, so it stops, keeping what it read.
TEST_F(IteratorWalks, AnIteratorWhoseCountDoesNotFallStopsTheImportSayingWhatWasNotRead)
{
    qb::RunHooks hooks;
    hooks.progress = [&](int, int) { peer.company().freezeIteratorCounts(true); };
    const qb::RunOutcome outcome = importInvoices(hooks);
    // The first piece (70 to come), then the second, new records still telling 70: the walk stops there.
    EXPECT_EQ(invoiceQueries(), 2);
    EXPECT_EQ(outcome.count, 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 20);
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_EQ(prompts().last(),
        QStringLiteral("Program imported 20 invoices from QuickBooks\r\nQuickBooks' iterator stopped advancing: its "
                       "count of the records still to come did not fall (70 after 20 read). The import stopped; those "
                       "70 records were not read."));
}

TEST_F(IteratorWalks, AnIteratorQuickBooksNoLongerKnowsStopsTheImportSayingWhatWasNotRead)
{
    qb::RunHooks hooks;
    bool forgotten = false;
    hooks.progress = [&](int position, int) {
        // While the second piece is stored, QuickBooks drops the iterator.
        if (position == 15 && !forgotten) {
            peer.company().forgetIterators();
            forgotten = true;
        }
    };
    const qb::RunOutcome outcome = importInvoices(hooks);
    EXPECT_EQ(invoiceQueries(), 3);
    EXPECT_EQ(outcome.count, 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 20);
    // One box: the count, then why the rest was not read.
    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
    const QStringList lines = prompts().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << prompts().first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Program imported 20 invoices from QuickBooks"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("QuickBooks no longer knows the iterator of the query (3391: ")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("The import stopped after 20 records; the 60 still to come were not "
                                                 "read: import again to read them.")))
        << lines[1].toStdString();
}
