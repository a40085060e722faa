#include "exchange/frmexport.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "qbexportfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

using namespace tiz;

namespace {

class ExportWindow : public test::QbExportTest
{
protected:
    ExportWindow()
        : QbExportTest(Views::With)
    {
    }
    template<typename T> T *child(frmExport &window, const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int sessionEnds() const
    {
        return int(std::count_if(peer.calls().cbegin(), peer.calls().cend(),
            [](const test::PeerCallRecord &call) { return call.call == test::PeerCall::EndSession; }));
    }
};

} // namespace

TEST_F(ExportWindow, LoadCountsTheListedRecordsOfItsKindAndCloseEndsTheSession)
{
    run("DELETE FROM InvoiceDetail");
    run("DELETE FROM Invoice");
    const std::int32_t customer = insert("Customer", "CustomerKey", { { "CustomNomer", "Zed" }, { "FullName", "Zed" } });
    for (const char *number : { "A1", "A2", "B1" })
        insert("Invoice", "InvKey", { { "InvNomer", number }, { "Customer", int(customer) } });
    const QString tail = " records to Quick Books-US, company-C:\\Company\\Peer Hardware.QBW";
    struct Case
    {
        QString mode;
        qb::ItemSelection filter;
        QString count;
    };
    const QList<Case> cases {
        { "Invoice", {}, "3" },
        // The list's own condition, on the list's own query, names unqualified columns.
        { "Invoice",
            qb::listedRows("Invoice.InvKey", "InvKey", "SELECT InvKey, InvNomer, Customer FROM Invoice",
                "InvNomer LIKE ? AND Customer = ?", { Value("A%"), Value(int(customer)) }),
            "2" },
        { "Invoice", qb::listedRows("Invoice.InvKey", "InvKey", "SELECT InvKey FROM Invoice", "InvKey < 0", {}),
            "0" },
        { "PaymentTerms", {}, scalar("SELECT COUNT(*) FROM PaymentTerms").toText() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + " " + c.filter.condition.toStdString());
        int endsBefore = 0;
        {
            frmExport window(db());
            window.pbRegim = c.mode;
            window.pbSQLstring = c.filter;
            window.load();
            endsBefore = sessionEnds();
            EXPECT_EQ(window.windowTitle(), "Export");
            EXPECT_EQ(child<QLabel>(window, "Label1")->text(), "Export " + c.count + tail);
            EXPECT_TRUE(child<QPushButton>(window, "cmdExport")->isEnabled());
            window.cmdClose_Click();
        }
        EXPECT_EQ(sessionEnds(), endsBefore + 1);
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(ExportWindow, AKindWithoutAQueryOrWithoutQuickBooksDisablesExportAndStillEndsTheSession)
{
    int endsBefore = 0;
    {
        frmExport window(db());
        window.pbRegim = "Estimate";
        window.load();
        endsBefore = sessionEnds();
        EXPECT_FALSE(child<QPushButton>(window, "cmdExport")->isEnabled());
        ASSERT_FALSE(responder.messages().isEmpty());
        EXPECT_EQ(responder.messages().last().prompt,
            "Records of the kind \"Estimate\" cannot be exported to QuickBooks.");
    }
    EXPECT_EQ(sessionEnds(), endsBefore + 1) << "a window whose loading failed ends its session too";

    peer.failNextCall(test::PeerCall::OpenConnection, qb::kErrorQuickBooksNotRunning, "Not running");
    frmExport window(db());
    window.pbRegim = "Customer";
    window.load();
    EXPECT_EQ(responder.messages().last().prompt, "You should run QuickBooks!");
    EXPECT_FALSE(child<QPushButton>(window, "cmdExport")->isEnabled());
}

TEST_F(ExportWindow, ExportRunsTheKindReportsAndCloses)
{
    insert("Customer", "CustomerKey", { { "CustomNomer", "Quill" }, { "FullName", "Quill" } });
    frmExport window(db());
    window.pbRegim = "Customer";
    window.pbSQLstring = qb::listedRows("CustomerKey", "CustomerKey",
        "SELECT CustomerKey, FullName FROM Customer", "FullName = ?", { Value("Quill") });
    window.load();
    EXPECT_EQ(window.recordCount(), 1);
    window.show();
    window.cmdExport_Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(child<QTextEdit>(window, "Text1")->toPlainText(), "   Added 1 customers");
    EXPECT_EQ(responder.messages().last().prompt, "  Added 1 customers");
    EXPECT_FALSE(peer.company().find("CustomerRet", "Quill").isNull());
}
