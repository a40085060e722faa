// A tax group whose component rate QuickBooks changed after an invoice was
// billed: the invoice keeps what QuickBooks billed until it is edited here,
// and edited it is taxed as QuickBooks then taxes it, by the group's
// components as they stand, each rounded; so too where the components
// change and their sum stays, whatever the clerk's first change.
#include "qbeditorfixture.h"

#include <QPushButton>
#include <functional>
#include <utility>

using namespace tiz;

namespace {

// Mills Bakery's invoice of a lamp of 30.15 taxed by Metro: 6.25 % is
// 1.884375, 1.88, and 1.125 % is 0.3391875, 0.34: 2.22.
QString metroInvoice(const char *txnId, const char *lineId, const char *number)
{
    return QStringLiteral(
        "<InvoiceRet><TxnID>%1</TxnID><EditSequence>5%3</EditSequence>"
        "<CustomerRef><ListID>10011-1</ListID><FullName>Mills Bakery</FullName></CustomerRef>"
        "<TxnDate>2006-03-01</TxnDate><RefNumber>%3</RefNumber><IsPending>false</IsPending>"
        "<Subtotal>30.15</Subtotal><ItemSalesTaxRef><ListID>60035-1</ListID><FullName>Metro</FullName></ItemSalesTaxRef>"
        "<SalesTaxPercentage>7.375</SalesTaxPercentage><SalesTaxTotal>2.22</SalesTaxTotal>"
        "<CustomerSalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
        "<InvoiceLineRet><TxnLineID>%2</TxnLineID><ItemRef><ListID>60001-1</ListID><FullName>Lamp</FullName></ItemRef>"
        "<Quantity>1</Quantity><Rate>30.15</Rate><Amount>30.15</Amount>"
        "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>")
        .arg(QLatin1String(txnId), QLatin1String(lineId), QLatin1String(number));
}

// The group Metro of the state's 6.25 % and a city's 1.125 %, a customer
// taxed by it, and his invoice 3003.
const QString kMetroCustomer = test::qbrecords::kCityTax
    + test::qbrecords::kMetroGroup
    + test::qbrecords::kMillsBakery
    + test::qbrecords::lamp("30.15");
const QString kMetroCompany = kMetroCustomer + metroInvoice("810-1", "811-1", "3003");

class ChangedTaxGroup : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + kMetroCompany));
        ASSERT_EQ(count("Invoice WHERE InvNomer = '3003'"), 1);
        // Then QuickBooks' state tax rises to 6.5 %, and the items are read again.
        test::QbPeerCompany::setField(peer.company().find(QStringLiteral("ItemSalesTaxRet"), QStringLiteral("50033-1")),
            QStringLiteral("TaxRate"), QStringLiteral("6.5"));
        importWithCustomers();
    }
    double stored(const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvNomer = '3003'").arg(QLatin1String(column))).toDouble();
    }
    QString held(const char *field)
    {
        return fieldOf(peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("810-1")), field);
    }
};

} // namespace

// Opened and saved unchanged, 3003 keeps QuickBooks' 2.22 and sends
// nothing; two lamps are then taxed 6.5 % and 1.125 % of 60.30, each
// rounded: 3.92 + 0.68 = 4.60 (the stored 7.375 % as one rate would give
// 4.45), and QuickBooks bills the same.
TEST_F(ChangedTaxGroup, AnEditedInvoiceIsTaxedByItsGroupsCurrentComponents)
{
    {
        auto editor = openInvoice(QStringLiteral("3003"));
        EXPECT_NEAR(box(*editor, 16), 2.22, 1e-9);
        EXPECT_NEAR(box(*editor, 17), 32.37, 1e-9);
        save(*editor);
    }
    EXPECT_NEAR(stored("Tax"), 2.22, 1e-9);
    EXPECT_NEAR(stored("Total"), 32.37, 1e-9);
    int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();

    {
        auto editor = openInvoice(QStringLiteral("3003"));
        ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("2")));
        EXPECT_NEAR(box(*editor, 16), 4.60, 1e-9);
        EXPECT_NEAR(box(*editor, 17), 64.90, 1e-9);
        save(*editor);
    }
    EXPECT_NEAR(stored("Tax"), 4.60, 1e-9);
    EXPECT_NEAR(stored("Total"), 64.90, 1e-9);
    EXPECT_NEAR(stored("BalanceDue"), 64.90, 1e-9);
    exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(held("SalesTaxTotal"), "4.60");
    EXPECT_EQ(held("Subtotal"), "60.30");
    before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

namespace {

// QuickBooks' state tax falls to 5.5 % and the city's rises to 1.875 %:
// Metro still taxes 7.375 % in all. Invoices 3003 and 3005, a lamp of 30.15
// each, billed 2.22 by the components before, are then taxed 5.5 % of 30.15,
// 1.65825: 1.66, and 1.875 %, 0.5653125: 0.57; 2.23, 32.38.
class RecomposedTaxGroup : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + kMetroCompany
            + metroInvoice("820-1", "821-1", "3005")));
        ASSERT_EQ(count("Invoice WHERE InvNomer IN ('3003', '3005')"), 2);
        for (const auto &[listId, rate] : { std::pair { "50033-1", "5.5" }, std::pair { "60034-1", "1.875" } })
            test::QbPeerCompany::setField(peer.company().find(QStringLiteral("ItemSalesTaxRet"), QLatin1String(listId)),
                QStringLiteral("TaxRate"), QLatin1String(rate));
        importWithCustomers();
    }
};

} // namespace

// A change that moves no money (a memo, kept or taken back before the
// save) is taxed as QuickBooks taxes it, by the group's components as they
// stand: the boxes show 2.23 and 32.38 at once, the save stores them and
// QuickBooks, sent the change (of nothing, when it was taken back), bills
// the same; the next export sends nothing.
TEST_F(RecomposedTaxGroup, AChangeThatMovesNoMoneyIsTaxedByTheGroupsComponentsAsTheyStand)
{
    struct Change
    {
        const char *number;
        const char *memo; // the memo the save stores
        std::function<void(documents::DocumentEditor &)> make;
    };
    const Change changes[] = {
        { "3003", "Leave at the back door",
            [](documents::DocumentEditor &e) { typeBox(e, 21, QStringLiteral("Leave at the back door")); } },
        { "3005", "",
            [](documents::DocumentEditor &e) {
                typeBox(e, 21, QStringLiteral("Leave at the back door"));
                typeBox(e, 21, QString());
            } },
    };
    for (const Change &change : changes) {
        const QString number = QLatin1String(change.number);
        SCOPED_TRACE(change.number);
        {
            auto editor = openInvoice(number);
            EXPECT_NEAR(box(*editor, 16), 2.22, 1e-9);
            EXPECT_NEAR(box(*editor, 17), 32.37, 1e-9);
            change.make(*editor);
            EXPECT_NEAR(box(*editor, 15), 7.375, 1e-9);
            EXPECT_NEAR(box(*editor, 16), 2.23, 1e-9);
            EXPECT_NEAR(box(*editor, 17), 32.38, 1e-9);
            ASSERT_TRUE(editor->cmdUpdate->isEnabled());
            editor->cmdUpdate->click();
            EXPECT_FALSE(editor->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        }
        EXPECT_EQ(scalar("SELECT Statement FROM Invoice WHERE InvNomer = ?", { number }).toText(),
            QLatin1String(change.memo));
        EXPECT_NEAR(stored("Tax", number), 2.23, 1e-9);
        EXPECT_NEAR(stored("Total", number), 32.38, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 32.38, 1e-9);
        exportInvoices();
        EXPECT_EQ(peer.lastRefusal(), "");
        EXPECT_EQ(fieldOf(heldByNumber(number), "SalesTaxTotal"), "2.23");
        EXPECT_NEAR(quickBooksTotal(number), 32.38, 1e-9);
    }
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}
