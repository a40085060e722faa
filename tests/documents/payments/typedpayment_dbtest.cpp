#include "documents/payments/paymentfixture.h"

#include "core/connection/companysettings.h"
#include "db/schemaversion.h"
#include "support/decimalsclerk/decimalsclerk.h"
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

// Both payment windows of a program opened at 3 amount decimals, before
// another workstation lowered them to 2 (every stored amount fits): 1.015
// applied to an invoice or a receipt of 10 and a deposit of 0.125. Save
// stores nothing and says so; the window then takes the amounts at 2 places
// (1.02, 0.13, paid 1.15), which the next Save stores. Done first, the
// payment's save makes the other program's lowering refused, naming it.
TEST_F(TypedPaymentTest, APaymentOfAProgramOpenedBeforeTheDecimalsChangedIsToldBeforeItIsStored)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 3)"),
        { tiz::schema::SchemaVersion::current().toText() });
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    const struct
    {
        const char *window, *partyTable, *documentTable, *payments, *applications;
        bool storedFirst;
    } cases[] = {
        { "Payment", "Customer", "Invoice", "Payment", "PaymentDetail", false },
        { "PaymentVen", "Vendor", "Receiver", "PaymentVen", "PaymentDetailVen", false },
        { "Payment", "Customer", "Invoice", "Payment", "PaymentDetail", true },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.storedFirst ? ", stored first" : ""));
        ++n;
        run(QStringLiteral("UPDATE Company SET DataProvider = 3"));
        Module1::BuildNumberFormats(2, 3, true);
        const std::int64_t party = addParty(QLatin1String(c.partyTable), QStringLiteral("P%1").arg(n),
                                            QStringLiteral("Party %1").arg(n));
        const std::int64_t document
            = addDocument(QLatin1String(c.documentTable), QStringLiteral("D%1").arg(n), party, 10);
        // Opened from the document's viewer: applied to it.
        auto editor = open(QLatin1String(c.window), -1, std::int32_t(party), std::int32_t(document));
        tiz::grid::RecordsetModel *model = editor->grid()->recordsetModel();
        ASSERT_TRUE(model->setData(model->index(0, model->columnOf(QStringLiteral("PaidAmount"))),
                                   QStringLiteral("1.015")));
        type(editor->txtFields[8], QStringLiteral("0.125"));
        EXPECT_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 1.14);
        const auto storedOf = [&](const char *table, const char *column) {
            return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE PaymentNomer = ?")
                              .arg(QLatin1String(column), QLatin1String(table)),
                          { editor->pbPaymentNomer })
                .toDouble();
        };
        tiz::test::DecimalsClerk other;
        if (c.storedFirst) {
            ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            EXPECT_FALSE(other.choose(database, 2));
            ASSERT_EQ(other.told().size(), 1);
            EXPECT_TRUE(other.told()[0].startsWith(QStringLiteral(
                "The amount decimals were not lowered to 2: 0 documents and 1 payment hold amounts")))
                << other.told()[0].toStdString();
            EXPECT_EQ(storedOf(c.applications, "PaidAmount"), 1.015);
            continue;
        }
        ASSERT_TRUE(other.choose(database, 2)) << other.told().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(Module1::gAmountDecimals, 3) << "this program was opened before";
        EXPECT_FALSE(editor->cmdUpdate_Click());
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("Nothing was saved: the company's amount decimals were changed from 3 to 2 on another "
                                 "workstation. Amounts are now taken at 2 decimal places: look them over, then save "
                                 "again."));
        EXPECT_EQ(count(QLatin1String(c.payments)), 0);
        EXPECT_EQ(cell(*editor, 0, "PaidAmount").toDouble(), 1.02);
        EXPECT_EQ(editor->header(QStringLiteral("Deposit")).toDouble(), 0.13);
        EXPECT_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 1.15);
        EXPECT_EQ(editor->txtFields[8]->text().toDouble(), 0.13);
        ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(storedOf(c.applications, "PaidAmount"), 1.02);
        EXPECT_EQ(storedOf(c.payments, "Deposit"), 0.13);
        EXPECT_EQ(storedOf(c.payments, "PaidAmount"), 1.15);
        EXPECT_EQ(storedOf(c.payments, "Total"), 1.02);
        // Each case starts again with its own payments.
        run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.applications)));
        run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.payments)));
    }
}

// Both payment windows of a program opened at 2 places, before another
// workstation raised them to 3: Save stores nothing and says so; then the
// boxes and the applied column take what is typed at 3 places (1.0155:
// 1.016, a deposit of 0.1255: 0.126, paid 1.142) and show it, and the next
// Save stores what they show.
TEST_F(TypedPaymentTest, AfterARaiseBothPaymentWindowsTakeWhatIsTypedAtTheNewPlaces)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 2)"),
        { tiz::schema::SchemaVersion::current().toText() });
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    const struct
    {
        const char *window, *partyTable, *documentTable, *payments, *applications;
    } cases[] = {
        { "Payment", "Customer", "Invoice", "Payment", "PaymentDetail" },
        { "PaymentVen", "Vendor", "Receiver", "PaymentVen", "PaymentDetailVen" },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        ++n;
        run(QStringLiteral("UPDATE Company SET DataProvider = 2"));
        Module1::BuildNumberFormats(2, 2, true);
        const std::int64_t party = addParty(QLatin1String(c.partyTable), QStringLiteral("R%1").arg(n),
                                            QStringLiteral("Raised %1").arg(n));
        const std::int64_t document
            = addDocument(QLatin1String(c.documentTable), QStringLiteral("F%1").arg(n), party, 10);
        auto editor = open(QLatin1String(c.window), -1, std::int32_t(party), std::int32_t(document));
        tiz::grid::RecordsetModel *model = editor->grid()->recordsetModel();
        const QModelIndex applied = model->index(0, model->columnOf(QStringLiteral("PaidAmount")));
        ASSERT_TRUE(model->setData(applied, QStringLiteral("1.01")));
        type(editor->txtFields[8], QStringLiteral("0.12"));
        tiz::test::DecimalsClerk other;
        ASSERT_TRUE(other.choose(database, 3)) << other.told().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(editor->cmdUpdate_Click());
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("Nothing was saved: the company's amount decimals were changed from 2 to 3 on another "
                                 "workstation. Amounts are now taken at 3 decimal places: look them over, then save "
                                 "again."));
        EXPECT_EQ(count(QLatin1String(c.payments)), 0);

        ASSERT_TRUE(model->setData(applied, QStringLiteral("1.0155")));
        EXPECT_EQ(model->data(applied).toString(), QStringLiteral("1.016"));
        type(editor->txtFields[8], QStringLiteral("0.1255"));
        EXPECT_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 1.142);
        ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(editor->txtFields[8]->text(), QStringLiteral("0.126"));
        EXPECT_EQ(editor->txtFields[7]->text(), QStringLiteral("1.142"));
        const auto storedOf = [&](const char *table, const char *column) {
            return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE PaymentNomer = ?")
                              .arg(QLatin1String(column), QLatin1String(table)),
                          { editor->pbPaymentNomer })
                .toDouble();
        };
        EXPECT_EQ(storedOf(c.applications, "PaidAmount"), 1.016);
        EXPECT_EQ(storedOf(c.payments, "Deposit"), 0.126);
        EXPECT_EQ(storedOf(c.payments, "PaidAmount"), 1.142);
        EXPECT_EQ(storedOf(c.payments, "Total"), 1.016);
    }
}

}  // namespace
