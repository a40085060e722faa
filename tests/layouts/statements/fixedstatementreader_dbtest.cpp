// The statement's reading on both engines: the two balances from the
// documents and payments that count, the documents of the period with all
// that was paid on them, in date and number order.

#include "layouts/statements/fixedstatementreader.h"
#include "platform/db/connection.h"
#include "support/companydatabasetest.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::layouts;

namespace {

class FixedStatementReaderTest : public test::CompanyDatabaseTest
{
protected:
    // The reader depends on the views this base option sets up: the last test drops the view
    // PaymentDetaili to make readRest fail.
    FixedStatementReaderTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A fatal failure in the base setup leaves no usable database, so the party rows are not
        // inserted.
        if (HasFatalFailure())
            return;
        // insert answers the new row's key from the named table and key column; the two keys are
        // the parties every read looks up.
        customer = insert("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Cust', 'Cust Co')",
                          {}, "Customer", "CustomerKey");
        vendor = insert("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V1', 'Vend', 'Vend Co')",
                        {}, "Vendor", "VendorKey");
    }
    // Runs both reader steps in their required order: readParty must find the party before
    // readRest fills in the rest. Both are EXPECTs, so a failure is reported and the test goes on
    // with what was read. The key is narrowed to int32 because both reader calls take one.
    FixedStatement read(const char *kind, std::int64_t key)
    {
        FixedStatementReader reader(db());
        FixedStatement statement;
        EXPECT_EQ(reader.readParty(QLatin1String(kind), std::int32_t(key), from, to, statement),
                  FixedStatementReader::Found::Row);
        // On failure, the reader's error text is streamed into the test output.
        EXPECT_TRUE(reader.readRest(std::int32_t(key), statement)) << reader.error().toStdString();
        return statement;
    }
    // Maps -1 to a NULL Status column: status(-1) binds null and status(2) binds 2.
    static Value status(int s) { return s < 0 ? Value::null() : Value(s); }

    std::int64_t customer = 0;
    std::int64_t vendor = 0;
    // The period runs from March 1 to March 31, 2024, both days included. An invoice on 3-31
    // counts in the current balance only, and one on 4-1 counts in neither balance.
    const QDate from{2024, 3, 1};
    const QDate to{2024, 3, 31};
};

// One row at a time: what it adds to the opening and the current balance.
TEST_F(FixedStatementReaderTest, BalancesCountWhatTheBalanceViewsCount)
{
    // Each case is one row in one table, with the opening and current balances it must yield.
    // Invoices and receipts add their total, and payments subtract what was paid.
    const struct
    {
        const char *name;
        const char *table;  // Invoice, Payment, Receiver, PaymentVen
        QDate date;
        int txnType;
        int status;  // -1: empty
        double deposit;
        double opening;
        double current;
    } cases[] = {
        {"invoice before the period", "Invoice", {2024, 2, 10}, 0, 0, 0, 100, 100},
        {"invoice in the period", "Invoice", {2024, 3, 31}, 0, 1, 0, 0, 100},
        {"invoice after the period", "Invoice", {2024, 4, 1}, 0, 0, 0, 0, 0},
        {"sales receipt", "Invoice", {2024, 2, 10}, 1, 0, 0, 0, 0},
        {"void invoice", "Invoice", {2024, 2, 10}, 0, 2, 0, 0, 0},
        {"invoice without a status", "Invoice", {2024, 2, 10}, 0, -1, 0, 100, 100},
        {"payment on the first day", "Payment", {2024, 3, 1}, 0, 0, 0, 0, -100},
        {"payment the day before", "Payment", {2024, 2, 29}, 0, 0, 0, -100, -100},
        {"payment with a deposit", "Payment", {2024, 2, 29}, 0, 0, 500, -600, -600},
        {"payment without a status", "Payment", {2024, 3, 2}, 0, -1, 0, 0, -100},
        {"void payment", "Payment", {2024, 3, 2}, 0, 3, 0, 0, 0},
        {"receipt before the period", "Receiver", {2024, 2, 10}, 0, 0, 0, 100, 100},
        {"receipt without a status", "Receiver", {2024, 3, 10}, 0, -1, 0, 0, 100},
        {"void receipt", "Receiver", {2024, 3, 10}, 0, 2, 0, 0, 0},
        {"vendor payment on the first day", "PaymentVen", {2024, 3, 1}, 0, 0, 0, 0, -100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every table is emptied before each case, so the one inserted row is all the balances can
        // count. The parties themselves stay.
        for (const char *table : {"Invoice", "Payment", "Receiver", "PaymentVen"})
            run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const QString table = QLatin1String(c.table);
        // Receiver and PaymentVen rows belong to the vendor. Their row binds the vendor key and is
        // read back as a Vendor statement.
        const bool vendorSide = table == QLatin1String("Receiver") || table == QLatin1String("PaymentVen");
        const Value party(vendorSide ? vendor : customer);
        // Payment and PaymentVen share one insert with the table name filled in. PaidAmount is 100
        // plus the deposit, so a deposit of 500 pays 600, and the case expects -600.
        if (table == QLatin1String("Invoice"))
            run("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status) VALUES ('I', ?, ?, ?, 100, ?)",
                {Value(c.txnType), party, Value(c.date), status(c.status)});
        else if (table == QLatin1String("Receiver"))
            run("INSERT INTO Receiver (ReceiverNomer, Vendor, Date, Total, Status) VALUES ('R', ?, ?, 100, ?)",
                {party, Value(c.date), status(c.status)});
        else
            run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Customer, Date, Total, Deposit, PaidAmount, Status)"
                               " VALUES ('P', ?, ?, 100, ?, ?, ?)")
                    .arg(table),
                {party, Value(c.date), Value(c.deposit), Value(100 + c.deposit), status(c.status)});
        const FixedStatement statement = read(vendorSide ? "Vendor" : "Customer", vendorSide ? vendor : customer);
        // A payment dated before March 1 lands in both balances, and one inside the period lands
        // only in the current balance. Void statuses (2 on invoices and receipts, 3 on payments)
        // and TxnType 1 count nowhere, while a NULL status counts.
        EXPECT_DOUBLE_EQ(statement.opening, c.opening);
        EXPECT_DOUBLE_EQ(statement.current, c.current);
    }
}

// Everything the counted payments applied, whatever their dates; rows by
// date, then number; a document without a status is listed as it counts.
TEST_F(FixedStatementReaderTest, DocumentsOfThePeriodWithAllThatWasPaid)
{
    const auto invoice = [this](const char *number, QDate date, int s) {
        // Answers the new InvKey. Every invoice carries the note 'n', which must come through on
        // the read rows.
        return insert("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status, Notes)"
                      " VALUES (?, 0, ?, ?, 100, ?, 'n')",
                      {Value(QLatin1String(number)), Value(customer), Value(date), status(s)}, "Invoice", "InvKey");
    };
    invoice("B-2", {2024, 3, 20}, 0);
    // B-1 has a NULL status; all the applications below point at it.
    const std::int64_t paid = invoice("B-1", {2024, 3, 20}, -1);
    invoice("A-9", {2024, 3, 2}, 1);
    invoice("Z-0", {2024, 2, 28}, 0);  // before the period
    // Z-0 falls before the period and Z-1 is void, so only A-9, B-1 and B-2 are listed.
    invoice("Z-1", {2024, 3, 20}, 2);  // void
    const struct
    {
        double amount;
        int status;
        const char *kind;
    } applications[] = {{30, 0, "Invoice"}, {25, -1, "Invoice"}, {99, 2, "Invoice"}, {7, 0, "Order"}};
    // Only the 30 with status 0 and the 25 with NULL status count, giving 55. The void 99 and the
    // "Order" row do not count. All four are dated in May, after the period, yet the two counted
    // amounts still count.
    for (const auto &a : applications)
        run("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status, Date)"
            " VALUES ('P', ?, ?, ?, ?, ?)",
            {Value(QLatin1String(a.kind)), Value(paid), Value(a.amount), status(a.status), Value(QDate(2024, 5, 1))});
    const FixedStatement statement = read("Customer", customer);
    // Rows come in date order, with number breaking ties: A-9 (March 2), then B-1 before B-2 (both
    // March 20).
    ASSERT_EQ(statement.documents.size(), 3u);
    const char *numbers[] = {"A-9", "B-1", "B-2"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(statement.documents[i].value(QStringLiteral("InvNomer")).toText(), QLatin1String(numbers[i]));
    EXPECT_DOUBLE_EQ(statement.documents[1].value(QStringLiteral("Paid")).toDouble(), 55);
    // Nothing was applied to B-2, so its Paid is null rather than 0.
    EXPECT_TRUE(statement.documents[2].value(QStringLiteral("Paid")).isNull());
    EXPECT_EQ(statement.documents[0].value(QStringLiteral("Notes")).toText(), QStringLiteral("n"));
    EXPECT_EQ(statement.documents[2].value(QStringLiteral("InvNomer")).toText(), QStringLiteral("B-2"));
}

// 450 amounts of 9,563,157.8815 add up to 4,303,421,046.675 exactly; their
// doubles added one by one drift to 4,303,421,046.674949, below the last
// stored place. Balances and paid sums are the exact sums.
TEST_F(FixedStatementReaderTest, BalancesAndPaidSumsAreTheExactSumsOfTheStoredAmounts)
{
    // A recursive CTE numbers 1 through 450; both bulk inserts below reuse it.
    const char *const rows = "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 450) ";
    // 450 invoices dated February 10 all fall in the opening balance.
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status) %1"
                       "SELECT 'B-' || k, 0, ?, ?, 9563157.8815, 0 FROM n")
            .arg(QLatin1String(rows)),
        {Value(customer), Value(QDate(2024, 2, 10))});
    // C-1 is in the period, so current is the opening plus 5,000,000,000: 9,303,421,046.675.
    const std::int64_t paid = insert("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status)"
                                     " VALUES ('C-1', 0, ?, ?, 5000000000, 0)",
                                     {Value(customer), Value(QDate(2024, 3, 12))}, "Invoice", "InvKey");
    // The 450 applications carry no Date and all apply to C-1.
    run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) %1"
                       "SELECT 'Q-' || k, 'Invoice', ?, 9563157.8815, 0 FROM n")
            .arg(QLatin1String(rows)),
        {Value(paid)});
    const FixedStatement statement = read("Customer", customer);
    // EXPECT_EQ compares exactly, since a drifted sum would pass EXPECT_DOUBLE_EQ.
    EXPECT_EQ(statement.opening, 4303421046.675);
    EXPECT_EQ(statement.current, 9303421046.675);
    ASSERT_EQ(statement.documents.size(), 1u);
    EXPECT_EQ(statement.documents[0].value(QStringLiteral("Paid")).toDouble(), 4303421046.675);
}

TEST_F(FixedStatementReaderTest, VendorsListTheirReceiptsWithTheirPayments)
{
    // R-1 has a NULL status and counts; R-2, with status 2, is void and is not listed.
    const std::int64_t receipt = insert(
        "INSERT INTO Receiver (ReceiverNomer, Vendor, Date, Total, Status) VALUES ('R-1', ?, ?, 80, NULL)",
        {Value(vendor), Value(QDate(2024, 3, 3))}, "Receiver", "ReceiverKey");
    run("INSERT INTO Receiver (ReceiverNomer, Vendor, Date, Total, Status) VALUES ('R-2', ?, ?, 80, 2)",
        {Value(vendor), Value(QDate(2024, 3, 3))});
    // A vendor payment applies to a receipt through PaymentDetailVen with kind 'Receive'.
    run("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount, Status) VALUES ('V', 'Receive', ?, 60, 0)",
        {Value(receipt)});
    const FixedStatement statement = read("Vendor", vendor);
    EXPECT_TRUE(statement.vendor);
    ASSERT_EQ(statement.documents.size(), 1u);
    EXPECT_EQ(statement.documents[0].value(QStringLiteral("InvNomer")).toText(), QStringLiteral("R-1"));
    EXPECT_DOUBLE_EQ(statement.documents[0].value(QStringLiteral("Paid")).toDouble(), 60);
    EXPECT_EQ(statement.party.value(QStringLiteral("CompanyName")).toText(), QStringLiteral("Vend Co"));
}

// A key with no customer row answers NoRow, not a failure.
TEST_F(FixedStatementReaderTest, AMissingPartyIsNoRowAndAFailedQueryIsAFailure)
{
    FixedStatementReader reader(db());
    FixedStatement statement;
    EXPECT_EQ(reader.readParty(QStringLiteral("Customer"), 987654, from, to, statement),
              FixedStatementReader::Found::NoRow);
    ASSERT_EQ(reader.readParty(QStringLiteral("Customer"), std::int32_t(customer), from, to, statement),
              FixedStatementReader::Found::Row);
    // Dropping a view the reader queries makes readRest fail. The non-SQLite engine is given
    // CASCADE so the drop also removes what depends on the view.
    run(db().engine() == db::Engine::Sqlite ? "DROP VIEW PaymentDetaili" : "DROP VIEW PaymentDetaili CASCADE");
    // A failed readRest answers false and leaves a nonempty error text.
    EXPECT_FALSE(reader.readRest(std::int32_t(customer), statement));
    EXPECT_FALSE(reader.error().isEmpty());
}

}  // namespace
