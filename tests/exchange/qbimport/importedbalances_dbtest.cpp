// An imported document stores the balance due its total and the payments
// made here give, as the balance views and the printed invoice show it,
// on the first import and on every import that changes its total.
#include "core/connection/companysettings.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "qbimportfixture.h"
#include "support/refusingtrigger.h"
#include "support/temporaryappfolder.h"

#include <QDomElement>

using namespace tiz;

namespace {

// An invoice QuickBooks holds, of the subtotal given and no tax.
QString invoiceOf(const QString &subtotal)
{
    return QStringLiteral(
        "<InvoiceRet><TxnID>900-1</TxnID><TimeModified>2006-02-03T10:00:00</TimeModified>"
        "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
        "<TxnDate>2006-02-03</TxnDate><RefNumber>2001</RefNumber><Subtotal>%1</Subtotal>"
        "<InvoiceLineRet><TxnLineID>901-1</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName>"
        "</ItemRef><Desc>Installation labour</Desc><Quantity>1</Quantity><Rate>%1</Rate><Amount>%1</Amount>"
        "</InvoiceLineRet></InvoiceRet>")
        .arg(subtotal);
}

class ImportedBalances : public test::QbImportTest
{
protected:
    ImportedBalances() : QbImportTest(Views::With) {}
    void SetUp() override
    {
        QbImportTest::SetUp();
        if (HasFatalFailure())
            return;
        Module1::gAmountFormat = QStringLiteral("###,##0.00");
        Module1::gPriceFormat = QStringLiteral("###,##0.00");
        ASSERT_TRUE(peer.company().addRecord(invoiceOf(QStringLiteral("100.00"))));
    }
    // The window's import of one kind, with every record of QuickBooks.
    void importAll(const char *mode)
    {
        const qb::RunOutcome outcome = qb::QbImportRun(db(), { QString::fromLatin1(mode), true, {}, {} }).run();
        EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    }
    std::int32_t invoiceKey(const char *number)
    {
        return std::int32_t(
            scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { QString::fromLatin1(number) }).toInteger());
    }
    // The stored balance due beside the one the document's balance view
    // computes from its total and its applications.
    void expectBalance(const char *table, const char *key, const char *view, std::int64_t document, double expected)
    {
        const QString stored = QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?")
                                   .arg(QLatin1String(table), QLatin1String(key));
        const QString shown = QStringLiteral("SELECT BalanceDue FROM %1 WHERE InvKey = ?").arg(QLatin1String(view));
        EXPECT_DOUBLE_EQ(scalar(stored, { document }).toDouble(), expected) << table << " " << document;
        EXPECT_DOUBLE_EQ(scalar(shown, { document }).toDouble(), expected) << view << " " << document;
    }
    // What the printed invoice shows beside a caption of its totals.
    QString printedBeside(std::int32_t invoice, const QString &caption)
    {
        layouts::FixedLayoutPageSource pages(db(), measurer);
        EXPECT_TRUE(pages.load(QStringLiteral("Invoice"), { invoice }, QSizeF(12240, 15840)));
        const std::vector<print::PageTextItem> &texts = pages.displayList().texts();
        for (const print::PageTextItem &label : texts) {
            if (label.text != caption)
                continue;
            for (const print::PageTextItem &value : texts)
                if (value.page == label.page && value.top == label.top && value.left > label.left
                    && !value.text.isEmpty())
                    return value.text;
        }
        return QStringLiteral("(no %1)").arg(caption);
    }
    // A payment of `amount` taken here on the invoice.
    void payHere(std::int32_t invoice, double amount)
    {
        run("INSERT INTO Payment (PaymentNomer, Customer, Total, PaidAmount, Status) VALUES ('P-1', ?, ?, ?, 0)",
            { scalar("SELECT Customer FROM Invoice WHERE InvKey = ?", { invoice }), amount, amount });
        run("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status) "
            "SELECT 'P-1', 'Invoice', InvKey, InvNomer, ?, 0 FROM Invoice WHERE InvKey = ?",
            { amount, invoice });
        run("UPDATE Invoice SET BalanceDue = Total - ? WHERE InvKey = ?", { amount, invoice });
    }

    test::TemporaryAppFolder appFolder;
    print::FixedPitchMeasurer measurer { 100, 240 };
};

} // namespace

TEST_F(ImportedBalances, EveryImportedDocumentOwesItsTotalAsItsViewAndItsPrintSay)
{
    importAll("Invoice");
    importAll("Bill");
    importAll("POrder");
    const std::int32_t invoice = invoiceKey("2001");
    expectBalance("Invoice", "InvKey", "InvPay", invoice, 100);
    expectBalance("Invoice", "InvKey", "InvPay", invoiceKey("1001"), 170);
    expectBalance("Invoice", "InvKey", "InvPay", invoiceKey("1002"), 81);
    expectBalance("Receiver", "ReceiverKey", "ReceivPay",
        scalar("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = 'NW-5521'").toInteger(), 104);
    expectBalance("POrder", "POrdKey", "POrderPay",
        scalar("SELECT POrdKey FROM POrder WHERE POrdNomer = 'PO-17'").toInteger(), 144);
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Total:")), QStringLiteral("100.00"));
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Paid Amount:")), QStringLiteral("0.00"));
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Balance Due:")), QStringLiteral("100.00"));
}

TEST_F(ImportedBalances, AReimportThatChangesTheTotalKeepsWhatWasPaidHere)
{
    importAll("Invoice");
    const std::int32_t invoice = invoiceKey("2001");
    payHere(invoice, 40);
    expectBalance("Invoice", "InvKey", "InvPay", invoice, 60);

    QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("900-1"));
    ASSERT_FALSE(held.isNull());
    held.parentNode().removeChild(held);
    ASSERT_TRUE(peer.company().addRecord(invoiceOf(QStringLiteral("150.00"))));
    importAll("Invoice");
    ASSERT_EQ(invoiceKey("2001"), invoice);
    EXPECT_DOUBLE_EQ(scalar("SELECT Total FROM Invoice WHERE InvKey = ?", { invoice }).toDouble(), 150);
    expectBalance("Invoice", "InvKey", "InvPay", invoice, 110);
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Paid Amount:")), QStringLiteral("40.00"));
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Balance Due:")), QStringLiteral("110.00"));
}

// A cancelled invoice (status "Cancel") drops out of the balance view, but
// a total the import rewrites still gets its balance stored beside it: the
// printed invoice owes the new total, never the old one.
TEST_F(ImportedBalances, ACancelledInvoiceReimportedAtAnotherTotalOwesTheNewTotal)
{
    importAll("Invoice");
    const std::int32_t invoice = invoiceKey("2001");
    const std::int64_t cancelled = scalar("SELECT StatusCode FROM Status WHERE StatusName = 'Cancel'").toInteger();
    run("UPDATE Invoice SET Status = ? WHERE InvKey = ?", { cancelled, invoice });

    QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("900-1"));
    ASSERT_FALSE(held.isNull());
    held.parentNode().removeChild(held);
    ASSERT_TRUE(peer.company().addRecord(invoiceOf(QStringLiteral("70.00"))));
    importAll("Invoice");
    ASSERT_EQ(invoiceKey("2001"), invoice);
    EXPECT_EQ(scalar("SELECT Status FROM Invoice WHERE InvKey = ?", { invoice }).toInteger(), cancelled);
    EXPECT_DOUBLE_EQ(scalar("SELECT Total FROM Invoice WHERE InvKey = ?", { invoice }).toDouble(), 70);
    EXPECT_DOUBLE_EQ(scalar("SELECT BalanceDue FROM Invoice WHERE InvKey = ?", { invoice }).toDouble(), 70);
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Total:")), QStringLiteral("70.00"));
    EXPECT_EQ(printedBeside(invoice, QStringLiteral("Balance Due:")), QStringLiteral("70.00"));
}

TEST_F(ImportedBalances, ABalanceThatCannotBeStoredLeavesTheWholeDocumentOutAndNamesIt)
{
    test::RefusingTrigger refusing(db(), QStringLiteral("Invoice"), QStringLiteral("NEW.BalanceDue <> OLD.BalanceDue"));
    ASSERT_TRUE(refusing.isReady());
    const qb::RunOutcome outcome = qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
    ASSERT_EQ(outcome.failures.size(), 3) << outcome.failures.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.failures.first().contains(QStringLiteral("update refused"))) << outcome.failures.first().toStdString();
    EXPECT_EQ(count("Invoice"), 0);
    EXPECT_EQ(count("InvoiceDetail"), 0);
}
