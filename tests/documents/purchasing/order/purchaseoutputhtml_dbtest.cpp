// The purchase order's page by its screen template: E-mail writes POrder.htm
// and opens the mail window, Save As Html writes where the user says.
#include "documents/purchasing/order/purchaseorderfixture.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "mail/smtpmail.h"
#include "reports/module1pages.h"
#include "support/qstringprinter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

using tiz::Value;

namespace purchaseoutputhtml_test {

// One stored order, 0000012, for a vendor with an e-mail address and one line (2 at 2.00, total
// 4). It also sets a second connection, the company name and the SMTP server in Module1's globals,
// which the page and mail code read.
class PurchaseOrderPage : public tiz::test::PurchaseOrderTest
{
protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        // Stops when the base SetUp failed, so nothing is inserted into a database that was never
        // set up.
        if (HasFatalFailure())
            return;
        // A separate connection to the same database is put in the global; TearDown closes it
        // through CloseConnection.
        Module1::gConnection = database.openAnother();
        ASSERT_TRUE(Module1::gConnection);
        Module1::gCompanyName = QStringLiteral("Baker & Sons");
        Module1::gSmtpServer = QStringLiteral("127.0.0.1");
        // The company row is added only when the table is empty, so an existing company row is
        // kept.
        if (count(QStringLiteral("Company")) == 0)
            run(QStringLiteral("INSERT INTO Company (CompanyKey, CompanyName) VALUES (1, 'Baker & Sons')"));
        // The angle brackets in the company name let the page test check HTML escaping
        // (&lt;Co&gt;).
        const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Parts <Co>"));
        run(QStringLiteral("UPDATE Vendor SET Email = 'buy@example.net' WHERE VendorKey = ?"), { Value(vendor) });
        key = insert(QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Status, Warehouse, Total)"
                                    " VALUES ('0000012', ?, 0, 1, 4)"),
                     { Value(vendor) }, QStringLiteral("POrder"), QStringLiteral("POrdKey"));
        run(QStringLiteral("INSERT INTO POrderDetail (POrdNomer, POrdKey, ProductCode, Description, Taxable,"
                           " Quantity, UnitPrice, Extention, ProductKey, ItemType, Warehouse, Status)"
                           " VALUES ('0000012', ?, 'A', 'line A', 'N', 2, 2, 4, -1, 2, 1, 0)"),
            { Value(key) });
    }
    void TearDown() override
    {
        // The globals are cleared so the next test starts with no connection, server or company
        // name left over.
        Module1::CloseConnection();
        Module1::gSmtpServer.clear();
        Module1::gCompanyName.clear();
        PurchaseOrderTest::TearDown();
    }

    // Gives the order the first screen template of its kind.
    int useTemplate()
    {
        auto e = openOrder(key);
        // The key is read from the combo entry at index 2 of a throwaway editor, then written to
        // the stored order, so editors opened later start on that template.
        const int templateKey = e->cmbTemplate->itemData(2).toInt();
        run(QStringLiteral("UPDATE POrder SET TemplateKey = ? WHERE POrdKey = ?"), { templateKey, Value(key) });
        return templateKey;
    }

    static QAction *menuEntry(tiz::documents::DocumentEditor &e, const QString &text)
    {
        // Searches each menu bar's top-level menus and returns the first entry whose text matches
        // exactly, ampersand included, or null when none does.
        for (QMenuBar *bar : e.findChildren<QMenuBar *>())
            for (QAction *menu : bar->actions())
                if (menu->menu())
                    for (QAction *entry : menu->menu()->actions())
                        if (entry->text() == text)
                            return entry;
        return nullptr;
    }

    // Key of the order SetUp stores; every test opens this order.
    std::int64_t key = 0;
};

}  // namespace purchaseoutputhtml_test

using purchaseoutputhtml_test::PurchaseOrderPage;

TEST_F(PurchaseOrderPage, EmailWritesThePageAndOpensTheMailWindow)
{
    const int templateKey = useTemplate();
    struct Shown
    {
        QString to, subject, body, attachment;
    } shown;
    // The answer copies the mail window's fields and returns Rejected, so the window closes
    // without sending.
    responder.answerModal([&shown](QDialog &dialog) {
        auto &window = dynamic_cast<SMTPmail &>(dialog);
        shown = { window.Tobox->text(), window.Subjekt->text(), window.Mailtxt->toPlainText(), window.pbAttach };
        return int(QDialog::Rejected);
    });
    auto e = openOrder(key);
    ASSERT_TRUE(e->cmdEmail->isEnabled());
    e->cmdEmail->click();
    EXPECT_EQ(responder.modalCount(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(shown.to, QStringLiteral("buy@example.net"));
    EXPECT_EQ(shown.subject, QStringLiteral("POrder # 0000012"));
    EXPECT_EQ(shown.body, QStringLiteral("POrder # 0000012 from Baker & Sons"));
    // E-mail always writes POrder.htm into the test folder and attaches that path.
    EXPECT_EQ(shown.attachment, folder.filePath(QStringLiteral("POrder.htm")));
    const std::optional<QString> page = Module1::POrderToHtml(templateKey, std::int32_t(key));
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->contains(QStringLiteral("Parts &lt;Co&gt;")));
    EXPECT_TRUE(page->contains(QStringLiteral("line A")));
    // The file holds the page text plus a trailing CRLF, encoded as UTF-8.
    EXPECT_EQ(folder.readFile(QStringLiteral("POrder.htm")), (*page + QStringLiteral("\r\n")).toUtf8());

    // The menu entry does the same; without a vendor row the window opens
    // with no recipient.
    run(QStringLiteral("DELETE FROM Vendor"));
    // With the vendor row deleted, the recipient box is expected to stay empty.
    responder.answerModal([&shown](QDialog &dialog) {
        shown.to = dynamic_cast<SMTPmail &>(dialog).Tobox->text();
        return int(QDialog::Rejected);
    });
    QAction *entry = menuEntry(*e, QStringLiteral("E&mail"));
    ASSERT_TRUE(entry);
    entry->trigger();
    // modalCount counts over the whole test, so 2 means exactly one more window opened.
    EXPECT_EQ(responder.modalCount(), 2);
    EXPECT_EQ(shown.to, QString());
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(PurchaseOrderPage, SaveAsHtmlWritesWhereTheUserSays)
{
    const int templateKey = useTemplate();
    auto e = openOrder(key);
    QAction *entry = menuEntry(*e, QStringLiteral("Save As Html"));
    ASSERT_TRUE(entry);
    // The chosen path has no extension; the save appends ".htm", as the read of "Orders/mine.htm"
    // shows.
    const QString chosen = folder.filePath(QStringLiteral("Orders/mine"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Orders"))));
    responder.answerFile(chosen);
    entry->trigger();
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_EQ(responder.files()[0].title, QStringLiteral("Save document as html file"));
    // The suggested name is "POrder" followed by the order number.
    EXPECT_TRUE(responder.files()[0].initialPath.endsWith(QStringLiteral("/POrder0000012")));
    const std::optional<QString> page = Module1::POrderToHtml(templateKey, std::int32_t(key));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(folder.readFile(QStringLiteral("Orders/mine.htm")), (*page + QStringLiteral("\r\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("POrder.htm"))));

    // Cancel writes nothing.
    responder.answerFile(QString());
    // An empty answer is a cancelled file dialog: the request is still counted, but Orders keeps
    // its single file.
    entry->trigger();
    EXPECT_EQ(responder.files().size(), 2);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Orders"))).entryList(QDir::Files).size(), 1);
}

// An order no longer stored has no page: no file, no window, no dialog, no
// message.
TEST_F(PurchaseOrderPage, WithoutStoredOrderNothingHappens)
{
    useTemplate();
    auto e = openOrder(key);
    // The row is deleted after the editor opened, so the editor still holds the key while the
    // stored order is gone.
    run(QStringLiteral("DELETE FROM POrder"));
    // The count taken here lets the check below ignore messages shown while opening.
    const int asked = responder.messages().size();
    e->cmdEmail->click();
    QAction *entry = menuEntry(*e, QStringLiteral("Save As Html"));
    ASSERT_TRUE(entry);
    entry->trigger();
    EXPECT_EQ(responder.messages().size(), asked);
    EXPECT_EQ(responder.modalCount(), 0);
    EXPECT_TRUE(responder.files().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("POrder.htm"))));
}

// A page that cannot be made is shown, not mailed.
TEST_F(PurchaseOrderPage, AFailedPageIsShown)
{
    useTemplate();
    auto e = openOrder(key);
    // Dropping this table makes the page's queries fail; on engines other than Sqlite, CASCADE is
    // needed to drop a table that other objects depend on.
    run(db().engine() == tiz::db::Engine::Sqlite ? QStringLiteral("DROP TABLE PaymentDetailVen")
                                                 : QStringLiteral("DROP TABLE PaymentDetailVen CASCADE"));
    // Any message box is answered 1, so the failure message closes without blocking the test.
    responder.setDefaultMessageAnswer(1);
    e->cmdEmail->click();
    EXPECT_EQ(responder.modalCount(), 0);
    EXPECT_FALSE(responder.messages().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("POrder.htm"))));
}
