// QuickBooks' invoice open here with a change while another clerk deletes it
// from its list: the save keeps the window as a new invoice, and once
// stored it still names QuickBooks' invoice, so the export sends it as a
// change of that invoice: QuickBooks holds it once, and the next import
// brings no second one here. Driven through the editor's own Save, the
// list's delete on the other clerk's connection and the export's and
// import's own runs against the test peer.
#include "qbeditorfixture.h"

#include "lists/records/documentdeleter.h"

using namespace tiz;

namespace {

constexpr int kKeptTotalBox = 17;

class KeptAsNewTest : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + test::qbrecords::kHarborCafeInvoice3001);
    }
    // QuickBooks' invoices of that number.
    int heldWithNumber(const QString &number)
    {
        int found = 0;
        for (const QDomElement &held : peer.company().records(QStringLiteral("InvoiceRet")))
            found += fieldOf(held, "RefNumber") == number ? 1 : 0;
        return found;
    }
};

TEST_F(KeptAsNewTest, AnInvoiceKeptAsNewGoesAsAChangeOfQuickBooksInvoice)
{
    const QString number = QStringLiteral("3001");
    const std::int64_t storedKey = scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { number }).toInteger();
    auto editor = openInvoice(number);
    // 5 lamps: 99.95 + 23.33 = 123.28; 8.375 % of 99.95 is 8.3708: 8.37; 131.65.
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("5")));
    EXPECT_NEAR(box(*editor, kKeptTotalBox), 131.65, 1e-9);

    std::unique_ptr<db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    ASSERT_EQ(lists::DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), storedKey).outcome,
        lists::DocumentDeleter::Outcome::Deleted);
    otherClerk.reset();

    save(*editor);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("has been deleted by another user")))
        << responder.lastPrompt().toStdString();
    ASSERT_TRUE(editor->pbNew);
    save(*editor);
    ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
    editor.reset();

    // Stored as typed, still naming QuickBooks' invoice and lines.
    EXPECT_EQ(count("Invoice WHERE InvNomer = '3001'"), 1);
    EXPECT_EQ(scalar("SELECT TxnID FROM Invoice WHERE InvNomer = ?", { number }).toText(), QStringLiteral("900-1"));
    EXPECT_EQ(column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number }),
        QStringList({ "901-1", "902-1" }));
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 9995", "Bolt N 2333" }));
    EXPECT_NEAR(stored("Total", number), 131.65, 1e-9);

    // Sent as a change of QuickBooks' invoice: it holds 3001 once, billing
    // what is stored here.
    int before = sentCount();
    const QString report = exportInvoices();
    const QStringList sent = invoiceRequestsSince(before);
    ASSERT_EQ(sent.size(), 1) << report.toStdString();
    EXPECT_TRUE(sent.front().startsWith(QStringLiteral("TxnID=900-1|"))) << sent.front().toStdString();
    EXPECT_EQ(heldWithNumber(number), 1);
    EXPECT_NEAR(quickBooksTotal(number), 131.65, 1e-9);

    // The next import brings no second invoice; nothing is left to send.
    importInvoices();
    EXPECT_EQ(count("Invoice WHERE InvNomer = '3001'"), 1);
    EXPECT_NEAR(stored("Total", number), 131.65, 1e-9);
    before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

} // namespace
