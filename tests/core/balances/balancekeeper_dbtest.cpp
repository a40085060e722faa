// The balances the keeper stores for the documents a writer names: what the
// documents' balance views show; a sales receipt nothing and an invoice
// returned, waiting or cancelled its whole total, as their editor gives them;
// a work order keeps what its own save stored.
#include "core/balances/balancekeeper.h"
#include "support/companydatabasetest.h"
#include "support/qstringprinter.h"
#include "support/refusingtrigger.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using tiz::Value;

namespace {

class BalanceKeeperTest : public tiz::test::CompanyDatabaseTest
{
protected:
    // Views::With creates the balance views (InvPay, OrderSale, POrderPay, ReceivPay), which the
    // first test compares against the stored values.
    BalanceKeeperTest() : CompanyDatabaseTest(Views::With) {}

    // An invoice of the kind (TxnType) and status with its stored balance and
    // one counted application of `paid`.
    std::int64_t invoice(int txnType, int status, double total, double stored, double paid)
    {
        // InvNomer is kept unique by "D" plus a running counter. The new InvKey is returned.
        const std::int64_t key = insert(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Total, "
                                                       "BalanceDue) VALUES (?, ?, ?, ?, ?)"),
            { QStringLiteral("D%1").arg(++m_number), txnType, status, total, stored }, QStringLiteral("Invoice"),
            QStringLiteral("InvKey"));
        apply("PaymentDetail", "Invoice", key, paid);
        return key;
    }
    // `applications` is the table name spliced into the text, while `kind` is bound into the
    // Payment column.
    void apply(const char *applications, const char *kind, std::int64_t key, double paid)
    {
        // A zero amount adds no row, so rows with paid 0 have no applications at all.
        if (paid != 0)
            run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                               "VALUES ('P', ?, ?, ?, 0)")
                    .arg(QLatin1String(applications)),
                { QString::fromLatin1(kind), key, paid });
    }
    double stored(const char *table, const char *keyColumn, std::int64_t key)
    {
        return scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(table), QLatin1String(keyColumn)),
            { key })
            .toDouble();
    }

    int m_number = 0;
};

} // namespace

TEST_F(BalanceKeeperTest, EachNamedDocumentOwesItsTotalLessItsApplicationsAndTheLeftOutWhatTheirEditorGivesThem)
{
    struct Case
    {
        const char *what;
        int txnType;
        int status;
        double total, stored, paid;
        double expected;
    };
    // With the numbers below, an open invoice stores 100 - 40 = 60. Sales receipts (TxnType 1)
    // store 0 whatever was stored or applied. The work order (TxnType 2) keeps its stored 5.
    // Statuses 2, 3 and 4 store the whole total, unrounded as in 65.014, regardless of payments.
    const Case cases[] = {
        { "an open invoice", 0, 0, 100, 0, 40, 60 },
        { "an invoice out on rental", 0, 1, 100, 100, 100, 0 },
        { "a paid sales receipt", 1, 0, 50, 0, 0, 0 },
        { "a sales receipt with an application", 1, 0, 50, 0, 20, 0 },
        { "a sales receipt stored owing its total", 1, 0, 50, 50, 0, 0 },
        { "a work order keeps its own", 2, 0, 80, 5, 0, 5 },
        { "a cancelled invoice stored less its payment", 0, 4, 100, 70, 30, 100 },
        { "a returned invoice", 0, 2, 100, 100, 30, 100 },
        { "a waiting invoice stored less its payment", 0, 3, 100, 70, 30, 100 },
        { "a cancelled invoice of a fraction", 0, 4, 65.014, 0, 65.01, 65.014 },
    };
    tiz::core::BalanceKeeper keeper;
    std::vector<std::int64_t> keys;
    for (const Case &c : cases) {
        keys.push_back(invoice(c.txnType, c.status, c.total, c.stored, c.paid));
        // Every document is named first, and nothing is written until store().
        keeper.add(QStringLiteral("Invoice"), keys.back());
    }
    // The order's application uses Payment kind "Order", the name it is also given to the keeper,
    // while its table is SOrder. 80 - 10 stores 70.
    const std::int64_t order = insert("INSERT INTO SOrder (InvNomer, Total) VALUES ('SO1', 80)", {},
        QStringLiteral("SOrder"), QStringLiteral("InvKey"));
    apply("PaymentDetail", "Order", order, 10);
    keeper.add(QStringLiteral("Order"), order);
    // The vendor documents use PaymentDetailVen: 144 - 44 and 104 - 4 both store 100.
    const std::int64_t purchase = insert("INSERT INTO POrder (POrdNomer, Total) VALUES ('PO1', 144)", {},
        QStringLiteral("POrder"), QStringLiteral("POrdKey"));
    apply("PaymentDetailVen", "POrder", purchase, 44);
    keeper.add(QStringLiteral("POrder"), purchase);
    const std::int64_t receipt = insert("INSERT INTO Receiver (ReceiverNomer, Total) VALUES ('R1', 104)", {},
        QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    apply("PaymentDetailVen", "Receive", receipt, 4);
    keeper.add(QStringLiteral("Receive"), receipt);

    ASSERT_TRUE(keeper.store(db())) << tiz::test::errorsOf(db()).toStdString();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_DOUBLE_EQ(stored("Invoice", "InvKey", keys[i]), cases[i].expected) << cases[i].what;
    EXPECT_DOUBLE_EQ(stored("SOrder", "InvKey", order), 70);
    EXPECT_DOUBLE_EQ(stored("POrder", "POrdKey", purchase), 100);
    EXPECT_DOUBLE_EQ(stored("Receiver", "ReceiverKey", receipt), 100);
    // What is stored is what the views show, where they show the document.
    EXPECT_DOUBLE_EQ(scalar("SELECT BalanceDue FROM InvPay WHERE InvKey = ?", { keys[0] }).toDouble(), 60);
    // keys[2], keys[3] and keys[5] are the two sales receipts and the work order, which InvPay
    // does not show.
    EXPECT_EQ(count("InvPay WHERE InvKey IN (?, ?, ?)", { keys[2], keys[3], keys[5] }), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT BalanceDue FROM OrderSale WHERE InvKey = ?", { order }).toDouble(), 70);
    EXPECT_DOUBLE_EQ(scalar("SELECT BalanceDue FROM POrderPay WHERE InvKey = ?", { purchase }).toDouble(), 100);
    EXPECT_DOUBLE_EQ(scalar("SELECT BalanceDue FROM ReceivPay WHERE InvKey = ?", { receipt }).toDouble(), 100);
}

TEST_F(BalanceKeeperTest, AWholeCopysDocumentsAreStoredPastEitherEnginesLimitOfBoundValues)
{
    // More documents than one statement may name.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO Invoice (InvNomer, TxnType, Status, Total) SELECT 'C' || i, 0, 0, i FROM n");
    run("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
        "SELECT 'P', 'Invoice', InvKey, 1, 0 FROM Invoice");
    tiz::core::BalanceKeeper keeper;
    ASSERT_TRUE(keeper.addEveryDocument(db())) << tiz::test::errorsOf(db()).toStdString();
    ASSERT_TRUE(keeper.store(db())) << tiz::test::errorsOf(db()).toStdString();
    EXPECT_EQ(count("Invoice WHERE BalanceDue = Total - 1"), 1200);
}

TEST_F(BalanceKeeperTest, AStatementThatFailsIsTheCallersError)
{
    // The open invoice totals 100 but stores 0, so store() must change BalanceDue. The trigger
    // refuses exactly that change, so store() fails, the database's error carries the refusal and
    // the stored 0 stays.
    const std::int64_t open = invoice(0, 0, 100, 0, 0);
    tiz::test::RefusingTrigger refusing(db(), QStringLiteral("Invoice"), QStringLiteral("NEW.BalanceDue <> OLD.BalanceDue"));
    ASSERT_TRUE(refusing.isReady());
    tiz::core::BalanceKeeper keeper;
    keeper.add(QStringLiteral("Invoice"), open);
    EXPECT_FALSE(keeper.store(db()));
    EXPECT_TRUE(tiz::test::errorsOf(db()).contains(QStringLiteral("update refused"))) << tiz::test::errorsOf(db()).toStdString();
    EXPECT_DOUBLE_EQ(stored("Invoice", "InvKey", open), 0);
}
