// A tax group whose component rate QuickBooks changed after an invoice was
// billed: the invoice keeps what QuickBooks billed until it is edited here,
// and edited it is taxed as QuickBooks then taxes it, by the group's
// components as they stand, each rounded.
#include "qbeditorfixture.h"

using namespace tiz;

namespace {

// The group Metro of the state's 6.25 % and a city's 1.125 %, a customer
// taxed by it, and his invoice 3003: a lamp of 30.15, taxed 1.88 and 0.34.
const QString kMetroCompany = test::qbrecords::kCityTax
    + test::qbrecords::kMetroGroup
    + test::qbrecords::kMillsBakery
    + test::qbrecords::lamp("30.15")
    + QStringLiteral(
    "<InvoiceRet><TxnID>810-1</TxnID><EditSequence>53003</EditSequence>"
    "<CustomerRef><ListID>10011-1</ListID><FullName>Mills Bakery</FullName></CustomerRef>"
    "<TxnDate>2006-03-01</TxnDate><RefNumber>3003</RefNumber><IsPending>false</IsPending>"
    "<Subtotal>30.15</Subtotal><ItemSalesTaxRef><ListID>60035-1</ListID><FullName>Metro</FullName></ItemSalesTaxRef>"
    "<SalesTaxPercentage>7.375</SalesTaxPercentage><SalesTaxTotal>2.22</SalesTaxTotal>"
    "<CustomerSalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
    "<InvoiceLineRet><TxnLineID>811-1</TxnLineID><ItemRef><ListID>60001-1</ListID><FullName>Lamp</FullName></ItemRef>"
    "<Quantity>1</Quantity><Rate>30.15</Rate><Amount>30.15</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");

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
