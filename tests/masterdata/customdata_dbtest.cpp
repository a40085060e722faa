/*
 * Drives the party and item summary window against a built schema filled with the view fixture
 * plus a few rows of its own. Each case sets the window's mode and key, calls load, and compares
 * the window title and every caption and value label. Documents fall on three different dates, so
 * the "last" document of each kind is never ambiguous. The scripted responder records every
 * message, which lets a quiet load be told apart from a reported failure. Two further tests drop a
 * table to show that a failed query is reported, and open the window through the registered
 * editors with a preset of texts.
 */
#include "masterdata/party/customdata.h"
#include "core/fillers/addneweditors.h"
#include "masterdata/party/partyeditorsinstaller.h"

#include "db/databasebuilder.h"
#include "support/scriptedresponder.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QLabel>
#include <QMap>
#include <gtest/gtest.h>

namespace tiz::masterdata {
namespace {

// The view fixture's company and a few parties and an item of our own whose
// documents fall on different days, so that "latest" is plain.
class CustomDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every step asserts, so a database that is not ready, a schema that fails to build or a
        // fixture insert that fails stops the test before any case runs.
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(test::ViewFixture::insertInto(db()));
        // The three dates are ordered jan, feb, mar, and each table mixes them so that the latest
        // row is not simply the first or last one inserted.
        const QDate jan(2026, 1, 5), feb(2026, 2, 5), mar(2026, 3, 5);
        // Customer 50 has invoices totalling 100 (40, 60 and 0) and payments of 130 (100 and 30),
        // which agrees with its expected balance of -30.00; customer 51 has no documents at all.
        // Invoice Z2 has no detail line, so the product's last sale is Z1 even though Z2 is the
        // later invoice.
        const QList<test::FixtureTable> own = {
            {"Customer",
             {"CustomerKey", "CustomNomer", "FullName", "CompanyName", "Phone1"},
             {{50, "Zeta", "Zeta", "Zeta Ltd", "555-50"}, {51, "Quiet", "Quiet", "Quiet Ltd", "555-51"}}},
            {"Vendor", {"VendorKey", "VendorNomer", "FullName", "CompanyName", "Phone1"}, {{50, "Yard", "Yard", "Yard Inc", "555-60"}}},
            {"Product", {"ProductKey", "ProductName", "FullName", "ProdType"}, {{50, "Lamp", "Lamp", 2}}},
            {"Invoice",
             {"InvKey", "InvNomer", "TxnType", "Customer", "Date", "Status", "Total"},
             {{50, "Z1", 0, 50, feb, 0, 40.0}, {51, "Z2", 0, 50, mar, 0, 60.0}, {52, "Z0", 0, 50, jan, 0, 0.0}}},
            {"InvoiceDetail",
             {"InvDetKey", "InvKey", "InvNomer", "ProductKey", "Quantity", "Status"},
             {{50, 0, "Z1", 50, 1.0, 0}, {51, 0, "Z0", 50, 1.0, 0}}},
            {"SOrder", {"InvKey", "InvNomer", "Customer", "Date", "Status", "Total"},
             {{50, "ZS1", 50, jan, 0, 5.0}, {51, "ZS2", 50, feb, 0, 5.0}}},
            {"Payment",
             {"PaymentKey", "PaymentNomer", "Customer", "Date", "Status", "PaidAmount", "Total", "Deposit"},
             {{50, "ZP1", 50, feb, 0, 100.0, 100.0, 0.0}, {51, "ZP2", 50, jan, 0, 30.0, 30.0, 0.0}}},
            {"POrder", {"POrdKey", "POrdNomer", "Vendor", "Date", "Status", "Total"},
             {{50, "YP1", 50, mar, 0, 10.0}, {51, "YP2", 50, jan, 0, 10.0}}},
            {"POrderDetail", {"POrdDetKey", "POrdNomer", "ProductKey", "Quantity", "Status"},
             {{50, "YP1", 50, 1.0, 0}, {51, "YP2", 50, 1.0, 0}}},
            {"Receiver", {"ReceiverKey", "ReceiverNomer", "TxnType", "Vendor", "Date", "Status", "Total"},
             {{50, "YR1", 0, 50, feb, 0, 20.0}}},
            {"ReceiverDetail", {"RecDetKey", "ReceiverNomer", "ProductKey", "Quantity", "Status"},
             {{50, "YR1", 50, 1.0, 0}}},
            {"PaymentVen", {"PaymentKey", "PaymentNomer", "Customer", "Date", "Status", "PaidAmount", "Total", "Deposit"},
             {{50, "YV1", 50, mar, 0, 5.0, 5.0, 0.0}}},
        };
        // The fixture's own rows go in first and these rows are added on top of them, so the
        // summary queries see both.
        ASSERT_TRUE(test::ViewFixture::insertInto(db(), own));
    }
    db::Connection &db() { return database.connection(); }

    test::TestDatabase database;
    // Collects the message boxes the code under test would show; the tests check whether it stays
    // empty.
    test::ScriptedResponder responder;
};

TEST_F(CustomDataTest, ShowsEachKindOfSummary)
{
    // Expected texts for one mode and key; an empty string means the label must be left blank.
    struct Case
    {
        const char *regim;
        int key;
        QString title, numberCaption, documentCaption;
        QString name, number, balance, document, payment, phone;
    };
    const QString bal = "Customer Balance", ven = "Vendor Balance";
    // Vendor 50's expected 15.00 agrees with its receipt of 20 less its vendor payment of 5. Sale
    // orders and purchase orders are left out of both balances, since counting them would change
    // either expected figure. The product rows put last sale, last receipt and last purchase order
    // into the document, payment and phone labels while the party captions stay. Key 999 and an
    // empty mode leave every value blank.
    const Case cases[] = {
        {"Customer", 50, bal, "Customer Number:", "Last Invoice:", "Zeta Ltd", "Zeta", "-30.00",
         "Number: Z2    03/05/26", "Number: ZP1    02/05/26", "555-50"},
        {"InvoiceList", 50, bal, "Customer Number:", "Last Invoice:", "Zeta Ltd", "Zeta", "-30.00",
         "Number: Z2    03/05/26", "Number: ZP1    02/05/26", "555-50"},
        {"SOrderList", 50, bal, "Customer Number:", "Last Sale Order", "Zeta Ltd", "Zeta", "-30.00",
         "Number: ZS2    02/05/26", "Number: ZP1    02/05/26", "555-50"},
        {"Customer", 51, bal, "Customer Number:", "Last Invoice:", "Quiet Ltd", "Quiet", "0.00", "", "", "555-51"},
        {"Customer", 999, bal, "Customer Number:", "Last Invoice:", "", "", "", "", "", ""},
        {"PaymentVen", 50, ven, "Vendor Number", "Last Receiving List", "Yard Inc", "Yard", "15.00",
         "Number: YR1    02/05/26", "Number: YV1    03/05/26", "555-60"},
        {"POrderList", 50, ven, "Vendor Number", "Last Purchase Order", "Yard Inc", "Yard", "15.00",
         "Number: YP1    03/05/26", "Number: YV1    03/05/26", "555-60"},
        {"Product", 50, "Last sale and buy", "Customer Number:", "Last Invoice:", "", "", "",
         "Number: Z1    02/05/26", "Number: YR1    02/05/26", "Number: YP1    03/05/26"},
        {"Product", 5, "Last sale and buy", "Customer Number:", "Last Invoice:", "", "", "", "", "", ""},
        {"", 50, bal, "Customer Number:", "Last Invoice:", "", "", "", "", "", ""},
    };
    // A fresh window per case, so no label text carries over from the previous case.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.regim) + " " + std::to_string(c.key));
        CustomData summary(db());
        summary.pbRegim = c.regim;
        summary.pbCustomerKey = c.key;
        // A missing key or an unknown mode still loads successfully with blank labels; only a
        // failed query makes load return false, as the next test shows.
        EXPECT_TRUE(summary.load());
        EXPECT_EQ(summary.windowTitle(), c.title);
        EXPECT_EQ(summary.Label2->text(), c.numberCaption);
        EXPECT_EQ(summary.Label4->text(), c.documentCaption);
        EXPECT_EQ(summary.lName->text(), c.name);
        EXPECT_EQ(summary.lNomer->text(), c.number);
        EXPECT_EQ(summary.lBalance->text(), c.balance);
        EXPECT_EQ(summary.lInvoice->text(), c.document);
        EXPECT_EQ(summary.lPayment->text(), c.payment);
        EXPECT_EQ(summary.lPhone->text(), c.phone);
    }
    // No case, not even the missing key or the empty mode, may raise a message.
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(CustomDataTest, AFailingQueryIsReportedNotShownAsNoDocuments)
{
    // On Postgres the views that depend on Payment block a plain drop, so CASCADE is added there.
    ASSERT_TRUE(db().execute("DROP TABLE Payment" + QString(db().engine() == db::Engine::Postgres ? " CASCADE" : "")));
    // SQLite keeps views over a dropped table; they fail when read.
    responder.setDefaultMessageAnswer(ui::vbOK);
    CustomData summary(db());
    summary.pbRegim = "Customer";
    summary.pbCustomerKey = 50;
    // The failed read must come back as false and as a message; the default answer set above
    // dismisses that message. Without this, the window would show the customer as having no
    // documents.
    EXPECT_FALSE(summary.load());
    EXPECT_FALSE(responder.messages().isEmpty());
}

TEST_F(CustomDataTest, ItemSummaryShowsWhatTheListPresets)
{
    // Registers the party editors so the generic opener can find "CustomData"; the installs with
    // empty callables at the end clear these registrations so later tests do not see them.
    installPartyEditors([this] { return &db(); });
    QMap<QString, QString> shown;
    // The modal answer records each label's object name and text plus the window title, then
    // closes the window with 0, so the comparison sees exactly what was on screen.
    responder.answerModal([&shown](QDialog &window) {
        for (const QLabel *label : window.findChildren<QLabel *>())
            shown.insert(label->objectName(), label->text());
        shown.insert(QStringLiteral("title"), window.windowTitle());
        return 0;
    });
    core::EditorRequest request;
    request.editor = QStringLiteral("CustomData");
    request.regim = QStringLiteral("Product");
    request.key = 50;
    request.isNew = false;
    // Captions and values set here replace the window's own. The ones left unset, the document
    // caption and the name caption among them, keep what the Product mode shows.
    core::SummaryPreset texts;
    texts.nameValue = QStringLiteral("Desk lamp");
    texts.numberCaption = QStringLiteral("Product Code");
    texts.numberValue = QStringLiteral("Lamp");
    texts.balanceCaption = QStringLiteral("On Hand");
    texts.balanceValue = QStringLiteral("-1");
    texts.paymentCaption = QStringLiteral("Last Receiver");
    texts.phoneCaption = QStringLiteral("Last POrder");
    request.summary = texts;
    // Opening goes through the editor registry, which shows the window modally and so hands it to
    // the answer above.
    core::RecordEditors::open(request);
    core::RecordEditors::install(QStringLiteral("CustomData"), {});
    core::RecordEditors::install(QStringLiteral("CustDet"), {});
    core::AddNewEditors::install(QStringLiteral("CustDet"), {});

    // Name, number and balance come from the preset. The three document lines are still read from
    // the database: Z1, YR1 and YP1, as in the product case of the first test.
    const QMap<QString, QString> expected = {
        {"title", "Last sale and buy"},
        {"Label1", "Name:"},
        {"lName", "Desk lamp"},
        {"Label2", "Product Code"},
        {"lNomer", "Lamp"},
        {"Label3", "On Hand"},
        {"lBalance", "-1"},
        {"Label4", "Last Invoice:"},
        {"lInvoice", "Number: Z1    02/05/26"},
        {"Label5", "Last Receiver"},
        {"lPayment", "Number: YR1    02/05/26"},
        {"Label6", "Last POrder"},
        {"lPhone", "Number: YP1    03/05/26"},
    };
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace tiz::masterdata
