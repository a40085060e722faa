// What the user leaves or types on an invoice QuickBooks holds or will
// hold, through the invoice editor's own commands: a line added and never
// typed in is neither stored nor sent; a tax rate that several QuickBooks
// tax items hold takes the first (a single item before a group) and says
// so, and the user may name another. The test peer bills as QuickBooks does.
#include "qbeditorfixture.h"

using namespace tiz;

namespace {

// Two single items of 8.375 % (the county's and the port's), and 7.375 %
// both as the group Metro (the state's 6.25 % and the city's 1.125 %) and
// as the single Metro Flat, the group read in first, and as the inactive
// single Old Metro Flat, read in before it; Harbor Cafe is taxed by the
// county.
const QString kTypedEntriesCompany = test::qbrecords::kCountyTax
    + test::qbrecords::kCityTax
    + test::qbrecords::kMetroGroup
    + QStringLiteral(
    "<ItemSalesTaxRet><ListID>60038-1</ListID><EditSequence>4238</EditSequence><Name>Old Metro Flat</Name>"
    "<IsActive>false</IsActive><TaxRate>7.375</TaxRate></ItemSalesTaxRet>"
    "<ItemSalesTaxRet><ListID>60036-1</ListID><EditSequence>4236</EditSequence><Name>Port Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>8.375</TaxRate></ItemSalesTaxRet>"
    "<ItemSalesTaxRet><ListID>60037-1</ListID><EditSequence>4237</EditSequence><Name>Metro Flat</Name>"
    "<IsActive>true</IsActive><TaxRate>7.375</TaxRate></ItemSalesTaxRet>")
    + test::qbrecords::kHarborCafe
    + test::qbrecords::lamp("19.99")
    + QStringLiteral(
    // 4 lamps, 79.96, at the county's 8.375 %: 6.70; 86.66 in all.
    "<InvoiceRet><TxnID>900-1</TxnID><EditSequence>5900</EditSequence>"
    "<CustomerRef><ListID>10012-1</ListID><FullName>Harbor Cafe</FullName></CustomerRef>"
    "<TxnDate>2006-04-01</TxnDate><RefNumber>3001</RefNumber><IsPending>false</IsPending><Subtotal>79.96</Subtotal>"
    "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef>"
    "<SalesTaxPercentage>8.375</SalesTaxPercentage><SalesTaxTotal>6.70</SalesTaxTotal>"
    "<CustomerSalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
    "<InvoiceLineRet><TxnLineID>901-1</TxnLineID><ItemRef><ListID>60001-1</ListID><FullName>Lamp</FullName></ItemRef>"
    "<Quantity>4</Quantity><Rate>19.99</Rate><Amount>79.96</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");

constexpr int kTaxRateBox = 15;

class TypedEntriesTest : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + kTypedEntriesCompany);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(count("Invoice WHERE InvNomer = '3001'"), 1);
    }
    QString storedTaxItem(const QString &number)
    {
        return scalar("SELECT p.FullName FROM Invoice i INNER JOIN Product p ON p.ProductKey = i.TaxCode"
                      " WHERE i.InvNomer = ?",
            { number })
            .toText();
    }
    QStringList storedCodes(const QString &number)
    {
        return column("SELECT ProductCode FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number });
    }
    // The rate typed on QuickBooks' invoice and saved, the question answered.
    void saveRate(const QString &rate, std::optional<QString> answer)
    {
        auto editor = openInvoice(QStringLiteral("3001"));
        typeBox(*editor, kTaxRateBox, rate);
        responder.answerInput(std::move(answer));
        save(*editor);
    }
};

// 7.375 % is both the single Metro Flat and the group Metro: the invoice
// takes the single item, says so and names the group as the other choice
// (an inactive item of that rate is not offered);
// 8.375 % is the county's and the port's, and the port's chosen goes to
// QuickBooks, which then bills what is stored here.
TEST_F(TypedEntriesTest, ASingleTaxItemGoesBeforeAGroupOfTheSameRateAndTheUserMayChooseAnother)
{
    const QString number = QStringLiteral("3001");
    saveRate(QStringLiteral("7.375"), QStringLiteral("1"));
    ASSERT_EQ(responder.inputs().size(), 1);
    const QString asked = responder.inputs().last().prompt;
    EXPECT_TRUE(asked.contains(QStringLiteral("QuickBooks holds 2 sales tax items of 7.375 %:\n1  Metro Flat\n2  Metro\n")))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("The invoice takes Metro Flat."))) << asked.toStdString();
    EXPECT_EQ(storedTaxItem(number), QStringLiteral("Metro Flat"));
    // 7.375 % of 79.96 is 5.8971: 5.90.
    EXPECT_NEAR(stored("Total", number), 85.86, 1e-9);

    saveRate(QStringLiteral("8.375"), QStringLiteral("2"));
    ASSERT_EQ(responder.inputs().size(), 2);
    EXPECT_TRUE(responder.inputs().last().prompt.contains(QStringLiteral("1  County Tax\n2  Port Tax\n")))
        << responder.inputs().last().prompt.toStdString();
    EXPECT_EQ(storedTaxItem(number), QStringLiteral("Port Tax"));
    EXPECT_NEAR(stored("Total", number), 86.66, 1e-9);
    int before = sentCount();
    exportInvoices();
    const QStringList sent = invoiceRequestsSince(before);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("ItemSalesTaxRef{FullName=Port Tax}"))) << sent[0].toStdString();
    EXPECT_NEAR(quickBooksTotal(number), 86.66, 1e-9);
    before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// The question cancelled, or answered with a number not listed: nothing
// is stored.
TEST_F(TypedEntriesTest, AChoiceNotMadeStoresNothing)
{
    for (const std::optional<QString> &answer : { std::optional<QString>(), std::optional<QString>(QStringLiteral("3")) }) {
        SCOPED_TRACE(answer.value_or(QStringLiteral("cancelled")).toStdString());
        const qsizetype asked = responder.inputs().size();
        saveRate(QStringLiteral("7.375"), answer);
        EXPECT_EQ(responder.inputs().size(), asked + 1);
        EXPECT_EQ(storedTaxItem(QStringLiteral("3001")), QStringLiteral("County Tax"));
        EXPECT_NEAR(stored("TaxRate", QStringLiteral("3001")), 8.375, 1e-9);
        EXPECT_TRUE(responder.allAnswersUsed());
    }
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// A line added and left untouched, before the lines typed after it or as
// the only change to QuickBooks' invoice: not stored, not sent.
TEST_F(TypedEntriesTest, ALineLeftUntouchedIsNeitherStoredNorSent)
{
    auto editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    editor->lines()->cmdAdd_Click();
    addLine(*editor, QStringLiteral("Lamp"));
    save(*editor);
    const QString number = editor->pbInvNomer;
    editor.reset();
    EXPECT_EQ(storedCodes(number), QStringList({ "Lamp" }));
    int before = sentCount();
    exportInvoices();
    QStringList sent = invoiceRequestsSince(before);
    ASSERT_EQ(sent.size(), 1);
    const QStringList lines = sent[0].split(u'|').filter(QStringLiteral("InvoiceLineAdd"));
    ASSERT_EQ(lines.size(), 1) << sent[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("ItemRef{ListID=60001-1}"))) << lines[0].toStdString();
    // 19.99 + 8.375 % of it, 1.67.
    EXPECT_NEAR(quickBooksTotal(number), 21.66, 1e-9);

    editor = openInvoice(QStringLiteral("3001"));
    editor->lines()->cmdAdd_Click();
    save(*editor);
    editor.reset();
    EXPECT_EQ(storedCodes(QStringLiteral("3001")), QStringList({ "Lamp" }));
    before = sentCount();
    exportInvoices();
    sent = invoiceRequestsSince(before);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'\n').toStdString();
}

} // namespace
