#include "documents/payments/paymentfixture.h"

#include "core/connection/companysettings.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/print/fixedpitchmeasurer.h"

#include <QLabel>

using tiz::Value;

namespace {

class TypedPaymentTest : public tiz::test::PaymentFixture
{
protected:
    void TearDown() override
    {
        Module1::BuildNumberFormats(2, 2, true);
        PaymentFixture::TearDown();
    }
    QStringList printed(const QString &kind, std::int64_t key, const QStringList &period = {})
    {
        const tiz::print::FixedPitchMeasurer measurer { 100, 240 };
        tiz::layouts::FixedLayoutPageSource pages(db(), measurer);
        EXPECT_TRUE(pages.load(kind, { std::int32_t(key) }, QSizeF(12240, 15840), period));
        QStringList texts;
        for (const tiz::print::PageTextItem &item : pages.displayList().texts())
            texts << item.text.trimmed();
        return texts;
    }
    double stored(const QString &sql, const QString &number)
    {
        return scalar(sql, { number }).toDouble();
    }
};

// An amount applied and a deposit typed with more places than the amount
// decimals are taken at them as they are typed: the grid and the boxes show
// what is summed and stored, the invoice owes its total less the applied
// amount as shown, and its page and the customer's statement print the same.
TEST_F(TypedPaymentTest, AppliedAmountAndDepositAreTakenAtTheAmountDecimals)
{
    const struct
    {
        int decimals;
        const char *applied, *deposit;
        double appliedTaken, depositTaken, paid, owed;
        const char *appliedShown, *owedShown;
    } cases[] = {
        { 2, "1.015", "0.125", 1.02, 0.13, 1.15, 8.98, "1.02", "8.98" },
        { 0, "1.5", "0.5", 2, 1, 3, 8, "2", "8" },
        { 3, "1.0155", "0.1255", 1.016, 0.126, 1.142, 8.984, "1.016", "8.984" },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.applied);
        Module1::BuildNumberFormats(2, c.decimals, true);
        ++n;
        const std::int64_t party = addParty(QStringLiteral("Customer"), QStringLiteral("C%1").arg(n),
                                            QStringLiteral("Carla %1").arg(n));
        const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("E%1").arg(n), party, 10);
        run(QStringLiteral("UPDATE Invoice SET BalanceDue = 10, Warehouse = 1 WHERE InvKey = ?"),
            { Value(static_cast<long long>(invoice)) });
        auto editor = open(QStringLiteral("Payment"), -1, std::int32_t(party));
        picks.push_back(std::int32_t(invoice));
        editor->cmdProduct_Click();
        tiz::grid::RecordsetModel *model = editor->grid()->recordsetModel();
        ASSERT_TRUE(model->setData(model->index(0, model->columnOf(QStringLiteral("PaidAmount"))),
                                   QString::fromLatin1(c.applied)));
        EXPECT_EQ(cell(*editor, 0, "PaidAmount").toDouble(), c.appliedTaken);
        EXPECT_EQ(model->data(model->index(0, model->columnOf(QStringLiteral("PaidAmount")))).toString(),
                  QLatin1String(c.appliedShown));
        type(editor->txtFields[8], QString::fromLatin1(c.deposit));
        EXPECT_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), c.paid);
        ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        const QString number = editor->pbPaymentNomer;
        EXPECT_EQ(editor->txtFields[8]->text().toDouble(), c.depositTaken);
        EXPECT_EQ(stored(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE PaymentNomer = ?"), number),
                  c.appliedTaken);
        EXPECT_EQ(stored(QStringLiteral("SELECT Deposit FROM Payment WHERE PaymentNomer = ?"), number), c.depositTaken);
        EXPECT_EQ(stored(QStringLiteral("SELECT PaidAmount FROM Payment WHERE PaymentNomer = ?"), number), c.paid);
        EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Payment WHERE PaymentNomer = ?"), number), c.appliedTaken);
        EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"),
                         { Value(static_cast<long long>(invoice)) })
                      .toDouble(),
                  c.owed);
        const QStringList page = printed(QStringLiteral("Invoice"), invoice);
        EXPECT_TRUE(page.contains(QLatin1String(c.owedShown))) << page.join(QLatin1Char('|')).toStdString();
        const QStringList statement
            = printed(QStringLiteral("Customer"), party, { QStringLiteral("12/01/25"), QStringLiteral("12/31/25") });
        EXPECT_TRUE(statement.contains(QLatin1String(c.appliedShown)))
            << statement.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(statement.contains(QLatin1String(c.owedShown))) << statement.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
