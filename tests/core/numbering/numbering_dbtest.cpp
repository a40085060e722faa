#include "core/numbering/numbering.h"

#include "core/connection/rememberedreads.h"
#include "core/coretestdatabase.h"

#include <algorithm>

using namespace Module1;

namespace {

class NumberingTest : public tiz::test::CoreDatabaseTest
{
protected:
    void setLast(const QString &column, const QString &number)
    {
        run("UPDATE LastNum SET " + column + " = ?", {number});
    }
    void addInvoice(const QString &number, int txnType = 0)
    {
        run("INSERT INTO Invoice (InvNomer, TxnType) VALUES (?, ?)", {number, txnType});
    }
};

}  // namespace

TEST_F(NumberingTest, RecordedKindsSkipUsedNumbers)
{
    setLast("InvNomer", "0000041");
    addInvoice("0000042");
    addInvoice("0000043");
    EXPECT_EQ(NextInvoiceNumber(db()), "0000044");

    setLast("ReceiverNomer", "0000007");
    EXPECT_EQ(NextReceiverNumber(db()), "0000008");

    setLast("SOrdNomer", "0000004");
    EXPECT_EQ(NextSalesOrderNumber(db()), "0000005");
    run("INSERT INTO SOrder (InvNomer) VALUES ('0000005')");
    EXPECT_EQ(NextSalesOrderNumber(db()), "6");

    setLast("POrdNomer", "PO-009");
    run("INSERT INTO POrder (POrdNomer) VALUES ('PO-010')");
    EXPECT_EQ(NextPOrderNumber(db()), "PO-011");

    EXPECT_EQ(NextEstimateNumber(db()), "0000001");  // Null in LastNum
}

// Orders and estimates go on as plain numbers past a taken one.
TEST_F(NumberingTest, OrdersAndEstimatesGoOnAsPlainNumbersPastATakenOne)
{
    const struct
    {
        const char *lastNumColumn;
        const char *insert;
        NumberGenerator generator;
    } kinds[] = {
        {"SOrdNomer", "INSERT INTO SOrder (InvNomer) VALUES (?)", &NextSalesOrderNumber},
        {"POrdNomer", "INSERT INTO POrder (POrdNomer) VALUES (?)", &NextPOrderNumber},
        {"EstimateNomer", "INSERT INTO Estimate (InvNomer) VALUES (?)", &NextEstimateNumber},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.lastNumColumn);
        setLast(kind.lastNumColumn, "0000004");
        run(kind.insert, {QStringLiteral("0000005")});
        EXPECT_EQ(kind.generator(db()), "6");
        run(kind.insert, {QStringLiteral("6")});
        EXPECT_EQ(kind.generator(db()), "7");
    }
}

TEST_F(NumberingTest, MasterDataRestartsAtARandomNumberWhenUsed)
{
    setLast("CustomNomer", "0000001");
    EXPECT_EQ(NextCustomerNumber(db()), "0000002");
    run("INSERT INTO Customer (CustomNomer, FullName) VALUES ('0000002', 'A')");
    const QString next = NextCustomerNumber(db()).value_or(QString());
    bool numeric = false;
    const int value = next.toInt(&numeric);
    EXPECT_TRUE(numeric && value >= 1 && value <= 100) << next.toStdString();

    setLast("ProductCode", "X9");
    EXPECT_EQ(NextProductCode(db()), "X10");
    setLast("VendorNomer", "");
    EXPECT_EQ(NextVendorNumber(db()), "0000001");
}

TEST_F(NumberingTest, PrefixedKindsFillTheLowestGap)
{
    EXPECT_EQ(NextWorkOrderNumber(db()), "wo000001");
    addInvoice("tr000001", 3);
    addInvoice("tr000003", 3);
    EXPECT_EQ(NextTransferNumber(db()), "tr000002");
    addInvoice("41", 1);  // a receipt number typed as digits alone
    EXPECT_EQ(NextSaleReceiptNumber(db()), "sr000042");
}

// The search for the lowest gap goes on past each run of candidates asked
// about together; on a server the runs grow, so a few round trips find a
// gap far up.
TEST_F(NumberingTest, PrefixedKindsFindAGapFarUp)
{
    for (int n = 1; n <= 200; ++n)
        if (n != 65 && n != 150)
            addInvoice(QStringLiteral("wo%1").arg(n, 6, 10, QLatin1Char('0')), 2);
    const bool server = db().engine() == tiz::db::Engine::Postgres;
    const struct
    {
        const char *expected;
        long long mostTrips;
    } searches[] = { { "wo000065", 2 }, { "wo000150", 3 }, { "wo000201", 3 } };
    for (const auto &search : searches) {
        SCOPED_TRACE(search.expected);
        const std::int64_t before = db().roundTrips();
        EXPECT_EQ(NextWorkOrderNumber(db()), QLatin1String(search.expected));
        if (server) {
            EXPECT_LE(db().roundTrips() - before, search.mostTrips);
        }
        addInvoice(QLatin1String(search.expected), 2);
    }
}

// Adjustments take receipt numbers without recording them: the search from
// the recorded number goes past many taken ones in a few round trips.
TEST_F(NumberingTest, RecordedKindsGoPastManyTakenNumbers)
{
    setLast("ReceiverNomer", "0000010");
    // The first search of the session also learns LastNum's columns.
    EXPECT_EQ(NextReceiverNumber(db()), "0000011");
    for (int n = 11; n <= 210; ++n)
        run("INSERT INTO Receiver (ReceiverNomer, TxnType) VALUES (?, 4)", {QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'))});
    const std::int64_t before = db().roundTrips();
    EXPECT_EQ(NextReceiverNumber(db()), "0000211");
    if (db().engine() == tiz::db::Engine::Postgres) {
        // LastNum, the first candidate, then runs of 64, 128 and 256.
        EXPECT_LE(db().roundTrips() - before, 5);
    }
    setLast("POrdNomer", "PO-009");
    for (int n = 10; n <= 99; ++n)
        run("INSERT INTO POrder (POrdNomer) VALUES (?)", {QStringLiteral("PO-0%1").arg(n)});
    EXPECT_EQ(NextPOrderNumber(db()), "PO-100");
}

// Receipts of the point of sale take invoice numbers without recording
// them: the search for the next one asks about the recorded number's
// successor together with the run after it, and finds what the invoice
// generator finds.
TEST_F(NumberingTest, InvoiceNumbersPastReceiptsAreTheInvoiceGeneratorsInFewerRoundTrips)
{
    setLast("InvNomer", "0000100");
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db()), "0000101");
    for (int n = 101; n <= 300; ++n)
        addInvoice(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')));
    addInvoice("0000302");
    const std::int64_t before = db().roundTrips();
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db()), "0000301");
    if (db().engine() == tiz::db::Engine::Postgres) {
        // LastNum, then runs of 64, 128 and 256 candidates.
        EXPECT_LE(db().roundTrips() - before, 4);
    }
    EXPECT_EQ(NextInvoiceNumber(db()), "0000301");
    run("DELETE FROM Invoice WHERE InvNomer = '0000150'");
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db()), "0000150");
    setLast("InvNomer", "INV-9");
    addInvoice("INV-10");
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db()), NextInvoiceNumber(db()));
}

// A station's searches follow each other: with the trail of its last one,
// the next finds its number in one exchange while LastNum stands, finds a
// number freed on the trail, and starts afresh once LastNum moved.
TEST_F(NumberingTest, AStationsNextInvoiceNumberPastReceiptsFollowsItsTrail)
{
    setLast("InvNomer", "0000100");
    for (int n = 101; n <= 400; ++n)
        addInvoice(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')));
    ReceiptNumberTrail trail;
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db(), &trail), "0000401");
    EXPECT_EQ(trail.first, "0000101");
    EXPECT_EQ(trail.found, "0000401");
    addInvoice("0000401");
    std::int64_t before = db().roundTrips();
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db(), &trail), "0000402");
    if (db().engine() == tiz::db::Engine::Postgres) {
        EXPECT_EQ(db().roundTrips() - before, 1);
    }
    run("DELETE FROM Invoice WHERE InvNomer = '0000250'");
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db(), &trail), "0000250");
    // Nothing read for the search is kept for a later query.
    addInvoice("0000250");
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db(), &trail), "0000402");
    setLast("InvNomer", "0000500");
    EXPECT_EQ(NextInvoiceNumberPastReceipts(db(), &trail), "0000501");
    EXPECT_EQ(trail.first, "0000501");
}

TEST_F(NumberingTest, MissingLastNumRowIsAnError)
{
    run("DELETE FROM LastNum");
    EXPECT_FALSE(NextInvoiceNumber(db()).has_value());
    EXPECT_FALSE(db().errors().isEmpty());
}

// A window sends a generator's first queries ahead with its own reads: on a
// server the generator's first query is the first it states, and for a
// prefixed kind every candidate it asks about below the stated run is one
// it stated. Another function states none.
TEST_F(NumberingTest, GeneratorsStateTheQueriesTheyStartWith)
{
    addInvoice("wo1", 2);
    addInvoice("wo2", 2);
    const struct
    {
        const char *name;
        NumberGenerator generator;
        size_t stated;
    } generators[] = {
        {"invoice", &NextInvoiceNumber, 1},  {"order", &NextPOrderNumber, 1},
        {"receipt", &NextReceiverNumber, 1}, {"work order", &NextWorkOrderNumber, 65},
        {"transfer", &NextTransferNumber, 65}, {"sales receipt", &NextSaleReceiptNumber, 65},
    };
    for (const auto &g : generators) {
        SCOPED_TRACE(g.name);
        const std::vector<tiz::db::BatchStep> stated = NextNumberReads(db(), g.generator);
        ASSERT_EQ(stated.size(), g.stated);
        std::optional<QString> number;
        const std::vector<tiz::db::BatchStep> ran
            = tiz::core::RememberedReads::during(db(), [&] { number = g.generator(db()); });
        EXPECT_TRUE(number.has_value());
        if (db().engine() != tiz::db::Engine::Postgres)
            continue;
        ASSERT_FALSE(ran.empty());
        EXPECT_EQ(ran[0].sql, stated[0].sql);
        for (const tiz::db::BatchStep &read : ran) {
            const bool isStated = std::any_of(stated.begin(), stated.end(), [&](const tiz::db::BatchStep &s) {
                return s.sql == read.sql && s.values.size() == read.values.size()
                    && (s.values.isEmpty() || s.values[0].toText() == read.values[0].toText());
            });
            EXPECT_TRUE(isStated || g.stated == 1) << read.sql.toStdString();
        }
    }
    EXPECT_TRUE(NextNumberReads(db(), nullptr).empty());
}
