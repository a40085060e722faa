#include "core/numbering/importednumbers.h"
#include "core/numbering/numbering.h"
#include "core/numbering/numberraising.h"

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

// A padded kind's counter, the numbers stored (ranges of padded numbers
// and other texts), and the number the search finds past them.
struct PaddedCase
{
    const char *last;
    std::vector<std::pair<long long, long long>> taken;
    QStringList others;
    const char *expected;
    long long trips;  // on a server; 0: not checked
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
        // LastNum, then the candidate with the search past it.
        EXPECT_EQ(db().roundTrips() - before, 2);
    }
    setLast("POrdNomer", "PO-009");
    for (int n = 10; n <= 99; ++n)
        run("INSERT INTO POrder (POrdNomer) VALUES (?)", {QStringLiteral("PO-0%1").arg(n)});
    EXPECT_EQ(NextPOrderNumber(db()), "PO-100");
}

// The padded kinds' number past numbers taken without being recorded in
// LastNum (the point of sale's receipts, the adjustments' receipts) is the
// one the rule finds asking about one number at a time, and on a server it
// takes the same round trips however many are taken: LastNum, then the
// candidate asked about together with the search past it; one query more
// where the numbers outgrow seven digits.
TEST_F(NumberingTest, PaddedNumbersPastManyTakenOnesAreTheRulesInTheSameRoundTrips)
{
    // The first search of the session also learns LastNum's columns.
    EXPECT_TRUE(NextInvoiceNumber(db()).has_value());
    const auto byTheRule = [&] {
        const tiz::Value last = db().scalar("SELECT InvNomer FROM LastNum");
        return tiz::numbering::raisePadded(NextNumber(last), [&](const QString &number) {
            return db().scalar("SELECT COUNT(*) FROM Invoice WHERE InvNomer = ?", {number}).toInteger() > 0;
        });
    };
    const PaddedCase cases[] = {
        {"0000100", {}, {}, "0000101", 2},
        {"0000100", {{101, 163}}, {}, "0000164", 2},
        {"0000100", {{101, 700}}, {}, "0000701", 2},
        {"0000100", {{101, 449}, {451, 700}}, {}, "0000450", 2},
        // Only the padded form of a number takes it; other texts among the
        // numbers are passed over.
        {"0000100", {{101, 101}}, {"102", "000010A", "0000102 "}, "0000102", 2},
        {"9999990", {{9999991, 10000000}}, {}, "10000001", 3},
        {"9999990", {{9999991, 9999999}, {10000001, 10000001}}, {}, "10000000", 2},
        {"INV-9", {{1, 2}}, {"INV-10"}, "0000003", 2},
        {"", {{1, 5}}, {}, "0000006", 2},
        {"0000100", {{101, 103}}, {"000104"}, "0000104", 2},
        // Negative numbers go on one at a time.
        {"-0000003", {}, {"-0000002"}, "-0000001", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        run("DELETE FROM Invoice");
        setLast("InvNomer", QLatin1String(c.last));
        std::vector<tiz::db::BatchStep> inserts;
        for (const auto &[from, to] : c.taken)
            for (long long n = from; n <= to; ++n)
                inserts.push_back({"INSERT INTO Invoice (InvNomer, TxnType) VALUES (?, 0)",
                                   {QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'))}});
        for (const QString &other : c.others)
            inserts.push_back({"INSERT INTO Invoice (InvNomer, TxnType) VALUES (?, 0)", {other}});
        ASSERT_TRUE(inserts.empty() || db().executeBatch(inserts));
        const std::int64_t before = db().roundTrips();
        EXPECT_EQ(NextInvoiceNumber(db()), QLatin1String(c.expected));
        if (db().engine() == tiz::db::Engine::Postgres && c.trips > 0) {
            EXPECT_EQ(db().roundTrips() - before, c.trips);
        }
        EXPECT_EQ(NextInvoiceNumberPastReceipts(db()), QLatin1String(c.expected));
        EXPECT_EQ(byTheRule(), QLatin1String(c.expected));
    }
}

// A new payment's number (a customer's, a payment to vendors') is the one
// the padded rule finds from the successor of the number recorded, and on
// a server the counter and the search past the stored numbers are one
// query: one round trip, which the window sends with its other reads. A
// counter that is no plain number, or numbers that outgrow seven digits,
// are searched for as the other kinds are, in the round trips that takes.
TEST_F(NumberingTest, APaymentNumberIsTheRulesAndItsCounterAndSearchAreOneQuery)
{
    const struct
    {
        const char *table;
        const char *lastNumColumn;
        bool toVendors;
    } kinds[] = {{"Payment", "PaymentNomer", false}, {"PaymentVen", "PayVenNomer", true}};
    const PaddedCase cases[] = {
        {"0000100", {}, {}, "0000101", 1},
        {"0000100", {{101, 700}}, {}, "0000701", 1},
        {"0000100", {{101, 449}, {451, 700}}, {}, "0000450", 1},
        {"0000100", {{101, 101}}, {"102", "000010A", "0000102 "}, "0000102", 1},
        // A counter of three digits goes on in three: the padded numbers
        // are of another series.
        {"100", {{101, 102}}, {}, "101", 0},
        {"", {{1, 5}}, {}, "0000006", 1},
        {"9999990", {{9999991, 9999999}, {10000001, 10000001}}, {}, "10000000", 1},
        {"9999990", {{9999991, 10000000}}, {}, "10000001", 4},
        {"P-9", {{1, 2}}, {"P-10"}, "0000003", 3},
        {"-0000003", {}, {"-0000002"}, "-0000001", 0},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.table);
        const QString table = QLatin1String(k.table);
        const auto byTheRule = [&] {
            const tiz::Value last = db().scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(k.lastNumColumn)));
            return tiz::numbering::raisePadded(NextNumber(last), [&](const QString &number) {
                return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PaymentNomer = ?").arg(table), {number})
                           .toInteger()
                       > 0;
            });
        };
        EXPECT_TRUE(NextPaymentNumber(db(), k.toVendors).has_value());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.expected);
            run(QStringLiteral("DELETE FROM %1").arg(table));
            setLast(QLatin1String(k.lastNumColumn), QLatin1String(c.last));
            std::vector<tiz::db::BatchStep> inserts;
            const QString insert = QStringLiteral("INSERT INTO %1 (PaymentNomer, Total, PaidAmount) VALUES (?, 1, 1)").arg(table);
            for (const auto &[from, to] : c.taken)
                for (long long n = from; n <= to; ++n)
                    inserts.push_back({insert, {QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'))}});
            for (const QString &other : c.others)
                inserts.push_back({insert, {other}});
            ASSERT_TRUE(inserts.empty() || db().executeBatch(inserts));
            const std::int64_t before = db().roundTrips();
            EXPECT_EQ(NextPaymentNumber(db(), k.toVendors), QLatin1String(c.expected));
            if (db().engine() == tiz::db::Engine::Postgres && c.trips > 0) {
                EXPECT_EQ(db().roundTrips() - before, c.trips);
            }
            EXPECT_EQ(byTheRule(), QLatin1String(c.expected));
        }
    }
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

// A counter an import raised keeps the width of its own series: "1000",
// raised by imported invoices 1001 to 1003 as the imports raise it,
// proposes 1004 (never "0001004"); the program's own seven-digit series
// goes on in seven digits.
TEST_F(NumberingTest, ACounterRaisedByAnImportKeepsTheWidthOfItsSeries)
{
    const struct
    {
        const char *counter;
        QStringList imported;
        const char *expected;
    } cases[] = {
        { "1000", { QStringLiteral("1001"), QStringLiteral("1003"), QStringLiteral("1002") }, "1004" },
        { "0000041", { QStringLiteral("0000042"), QStringLiteral("0000043") }, "0000044" },
        { "0000041", { QStringLiteral("77") }, "0000042" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        run("DELETE FROM Invoice");
        setLast("InvNomer", QLatin1String(c.counter));
        tiz::numbering::ImportedNumbers numbers;
        for (const QString &number : c.imported) {
            addInvoice(number);
            numbers.add(QStringLiteral("InvNomer"), { QStringLiteral("Invoice"), QStringLiteral("InvNomer") }, number);
        }
        ASSERT_TRUE(numbers.raiseCounters(db()));
        EXPECT_EQ(NextInvoiceNumber(db()), QLatin1String(c.expected));
    }
}
