// Payment and statement pages on the small company of the page fixture.
#include "pagefixture.h"
#include "reports/paymenthtml.h"
#include "reports/statementhtml.h"

using namespace tiz;
using namespace tiz::reports;
using tiz::test::PageDatabase;

namespace {

class PaymentPages : public PageDatabase
{
protected:
    void SetUp() override
    {
        PageDatabase::SetUp();
        insertDocuments();
    }
    QString payment(const QString &kind, const QList<std::int32_t> &keys)
    {
        PaymentHtml renderer(db(), settings());
        const std::optional<QString> page = renderer.render(kind, keys);
        EXPECT_TRUE(page.has_value()) << renderer.errorText().toStdString();
        return page.value_or(QString());
    }
    QString statement(const QString &kind, const QString &from, const QString &to, const QList<std::int32_t> &keys)
    {
        StatementHtml renderer(db(), settings());
        const std::optional<QString> page = renderer.render(kind, from, to, keys);
        EXPECT_TRUE(page.has_value()) << renderer.errorText().toStdString();
        return page.value_or(QString());
    }
};

}  // namespace

TEST_F(PaymentPages, PaymentGolden)
{
    expectGolden(payment("Payment", {1}), "payment.htm");
}

TEST_F(PaymentPages, StatementGolden)
{
    expectGolden(statement("Customer", "03/01/24", "03/31/24", {1}), "statement.htm");
}

TEST_F(PaymentPages, BrowserReadsThePaymentAndTheStatement)
{
    const QStringList pay = cells(parsed(payment("Payment", {1})));
    EXPECT_TRUE(hasRun(pay, {"Payment", "P-1"}));
    EXPECT_TRUE(hasRun(pay, {"Reference:Chk 445", "Payment Application:"}));
    EXPECT_TRUE(hasRun(pay, {"Invoice", "0000012", "3/5/24", "32.85", "10.00", "first"}));
    EXPECT_TRUE(hasRun(pay, {"Comments:", "Total:", "10.00", "Partial", "Deposit:", "0.00"}));

    const QStringList st = cells(parsed(statement("Customer", "03/01/24", "03/31/24", {1})));
    // Opening: 100 invoiced before the period less 60 paid; current adds
    // 32.85 invoiced and 10 paid in the period.
    EXPECT_TRUE(hasRun(st, {"Date from:", "3/1/24", "to:  3/31/24"})) << st.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(st, {"Begining balance:", "40.00"}));
    EXPECT_TRUE(hasRun(st, {"Current balance:", "62.85"}));
    EXPECT_TRUE(hasRun(st, {"Customer", QString::fromUtf8("C-001:  Müller GmbH")}));
    EXPECT_TRUE(hasRun(st, {"3/5/24", "0000012", "PO 77", "32.85", "10.00", "22.85"}));
    // One statement, one balance: the 40.00 from before has a row of its
    // own and the Total row states the current balance.
    EXPECT_TRUE(hasRun(st, {"", "", "Balance forward", "40.00", "", "40.00"})) << st.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(st, {"Total:", "", "72.85", "10.00", "62.85"}));
    EXPECT_TRUE(hasRun(st, {"3/10/24", "P-1", "Partial", "10.00", "10.00", "0.00"}));
}

TEST_F(PaymentPages, PaymentSwitches)
{
    setting("Payment", "Check0", "1");
    setting("Payment", "Check3", "1");
    const QString page = payment("Payment", {1});
    EXPECT_TRUE(page.contains("<TR><TD ></TD><TD></TD><TD  align=center>"));
    EXPECT_FALSE(page.contains("Deposit:"));
    EXPECT_TRUE(page.contains("Partial</FONT></TD>\r\n</TR>"));
    setting("Payment", "Check4", "1");
    setting("Payment", "Check1", "1");
    setting("Payment", "Check2", "1");
    const QStringList texts = cells(parsed(payment("Payment", {1})));
    EXPECT_TRUE(hasRun(texts, {"", "", "", "", "10.00", "", "Comments:"})) << texts.join(" | ").toStdString();
}

TEST_F(PaymentPages, StatementSwitches)
{
    const struct
    {
        const char *key;
        const char *cell;  // gone from the page once the switch is set
    } cases[] = {
        {"Check0", "SIZE= 4>0000012</FONT>"}, {"Check4", "SIZE= 4>PO 77</FONT>"},
        {"Check1", "SIZE= 4>Paid Amount</FONT>"}, {"Check2", "SIZE= 4>Balance Due</FONT>"},
        {"Check3", "SIZE= 4>P-1</FONT>"},     {"Check8", "SIZE= 4>Partial</FONT>"},
        {"Check9", "SIZE= 4>Applay Paid</FONT>"}, {"Check10", "SIZE= 4>Deposit</FONT>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(statement("Customer", "03/01/24", "03/31/24", {1}).contains(c.cell));
        setting("Customer", c.key, "1");
        EXPECT_FALSE(statement("Customer", "03/01/24", "03/31/24", {1}).contains(c.cell));
        setting("Customer", c.key, "0");
    }
    setting("Customer", "Check0", "1");
    EXPECT_TRUE(statement("Customer", "03/01/24", "03/31/24", {1})
                    .contains("<TD colspan=1 valign=middle align=center><FONT FACE=\"Arial\" SIZE= 4></FONT></TD>"));
}

TEST_F(PaymentPages, EdgeCases)
{
    // A second key without a payment empties the whole page.
    EXPECT_EQ(payment("Payment", {1, 99}), QString());
    EXPECT_EQ(payment("Invoice", {1}), QString());
    // A payment number with an apostrophe is bound, not pasted.
    ASSERT_TRUE(db().execute("UPDATE Payment SET PaymentNomer = 'P''1' WHERE PaymentKey = 1"));
    ASSERT_TRUE(db().execute("UPDATE PaymentDetail SET PaymentNomer = 'P''1' WHERE PayDetKey = 1"));
    EXPECT_TRUE(payment("Payment", {1}).contains("SIZE= 4>first</FONT>"));

    // A period without documents or payments: both balances and zero totals.
    const QStringList empty = cells(parsed(statement("Customer", "01/01/30", "12/31/30", {1})));
    EXPECT_TRUE(hasRun(empty, {"Begining balance:", "0.00"}));
    EXPECT_TRUE(hasRun(empty, {"Total:", "", "0.00", "0.00", "0.00"}));
    // Four-digit years read the same as two-digit ones.
    EXPECT_EQ(statement("Customer", "03/01/2024", "03/31/2024", {1}),
              statement("Customer", "03/01/24", "03/31/24", {1}));
    // Without a company row there is no statement.
    ASSERT_TRUE(db().execute("DELETE FROM Company"));
    EXPECT_EQ(statement("Customer", "03/01/24", "03/31/24", {1}), QString());
}

TEST_F(PaymentPages, APeriodThatIsNotADateGivesAMessageAndNoPage)
{
    for (const char *bad : {"", "13/01/24", "02/30/24", "3 March", "03/01/24'; DROP TABLE Invoice"}) {
        StatementHtml renderer(db(), settings());
        EXPECT_FALSE(renderer.render("Customer", bad, "03/31/24", {1}).has_value()) << bad;
        EXPECT_TRUE(renderer.errorText().contains("is not a date")) << bad;
    }
}

TEST_F(PaymentPages, VendorStatementAndVendorPayment)
{
    insert("PaymentVen", {"PaymentKey", "PaymentNomer", "Customer", "Date", "PaidAmount", "Total", "Deposit", "Status"},
           {1, "VP-1", 1, QDate(2024, 3, 15), 45.0, 45.0, 0.0, 0});
    const QStringList st = cells(parsed(statement("Vendor", "03/01/24", "03/31/24", {1})));
    EXPECT_TRUE(hasRun(st, {"3/1/24", "R-5"})) << st.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(st, {"3/15/24", "VP-1"}));
    EXPECT_TRUE(hasRun(st, {"Current balance:", "0.00"}));
    // Without captions of its own the vendor statement reads as the fixed
    // one: the vendor named "Vendor", its documents numbered "Receipt #".
    EXPECT_TRUE(hasRun(st, {"Vendor", "V-01:  Parts Co"}));
    EXPECT_TRUE(hasRun(st, {"Date", "Receipt #", "Comment", "Total", "Paid Amount", "Balance Due"}));
    EXPECT_FALSE(st.contains("Invoice #"));
    EXPECT_FALSE(st.join(" ").contains("Customer"));
    // Its own captions are printed as stored.
    setting("Vendor", "Label4", "Supplier");
    setting("Vendor", "Label31", "Bill");
    const QStringList own = cells(parsed(statement("Vendor", "03/01/24", "03/31/24", {1})));
    EXPECT_TRUE(hasRun(own, {"Supplier", "V-01:  Parts Co"})) << own.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(own, {"Date", "Bill", "Comment"}));
    const QStringList pay = cells(parsed(payment("PaymentVen", {1})));
    EXPECT_TRUE(hasRun(pay, {"PaymentVen", "VP-1"}));
    // Its party and deposit are captioned as its screen calls them.
    EXPECT_TRUE(pay.contains("Vendor: Parts Co")) << pay.join(" | ").toStdString();
    EXPECT_TRUE(pay.contains("Credit:"));
    EXPECT_FALSE(pay.join(" ").contains("Customer"));
    EXPECT_FALSE(pay.contains("Deposit:"));
}

// 450 amounts of 9,563,157.8815 add up to 4,303,421,046.675 exactly; their
// doubles added one by one drift to 4,303,421,046.674949, a hair below. The
// statement shows the exact sums, at the places they hold.
TEST_F(PaymentPages, StatementBalancesAndPaidSumsAreTheExactSumsOfTheStoredAmounts)
{
    const QString rows = QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 450) ");
    const tiz::test::FixtureWrites fixture; // the test's own documents and applications
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Total, "
                                            "BalanceDue, Status) ")
                                 + rows
                                 + QStringLiteral("SELECT 100 + k, 'B-' || k, 0, 2, ?, 9563157.8815, 9563157.8815, 0 "
                                                  "FROM n"),
                             {Value(QDate(2024, 2, 10))}));
    insert("Invoice", {"InvKey", "InvNomer", "TxnType", "Customer", "Date", "Total", "BalanceDue", "Status"},
           {1000, "C-1", 0, 2, QDate(2024, 3, 12), 5e9, 696578953.325, 0});
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PaymentDetail (PayDetKey, PaymentNomer, InvKey, Payment, "
                                            "InvNomer, PaidAmount, Status) ")
                             + rows + QStringLiteral("SELECT 100 + k, 'Q-' || k, 1000, 'Invoice', 'C-1', 9563157.8815, 0 FROM n")));
    // Customer 2 has an invoice of 12 in the period besides.
    const QStringList st = cells(parsed(statement("Customer", "03/01/24", "03/31/24", {2})));
    EXPECT_TRUE(hasRun(st, {"Begining balance:", "4,303,421,046.675"})) << st.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(st, {"Current balance:", "9,303,421,058.675"}));
    EXPECT_TRUE(hasRun(st, {"3/12/24", "C-1", "", "5,000,000,000.00", "4,303,421,046.675", "696,578,953.325"}));
    // The applications stand under no counted payment: the rows' paid sum
    // comes back off as paid outside the period, and the Total row states
    // the current balance.
    EXPECT_TRUE(hasRun(st, {"", "", "Balance forward", "4,303,421,046.675", "", "4,303,421,046.675"}))
        << st.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(st, {"", "", "Payments dated outside the period", "", "-4,303,421,046.675", "4,303,421,046.675"}));
    EXPECT_TRUE(hasRun(st, {"Total:", "", "9,303,421,058.675", "0.00", "9,303,421,058.675"}));
}
