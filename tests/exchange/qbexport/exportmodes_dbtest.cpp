// The export run's modes besides the invoices: payment terms, items with
// and without the list's filter, and runs whose QuickBooks list cannot be
// read.
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/processor/requestprocessor.h"
#include "qbexportfixture.h"
#include "support/qstringprinter.h"

using namespace tiz;

namespace {

// Passes every request on to the peer except those holding one query
// element, which fail as a refused request does.
class RefusingOneQuery : public qb::RequestProcessor
{
public:
    RefusingOneQuery(std::unique_ptr<qb::RequestProcessor> peer, const QString &queryElement)
        : m_peer(std::move(peer))
        , m_queryElement(u'<' + queryElement)
    {
    }
    qb::ProcessorStatus openConnection(const QString &id, const QString &name) override
    {
        return m_peer->openConnection(id, name);
    }
    qb::ProcessorResult<QString> beginSession(const QString &file, int mode) override
    {
        return m_peer->beginSession(file, mode);
    }
    qb::ProcessorResult<QString> processRequest(const QString &ticket, const QString &request) override
    {
        if (request.contains(m_queryElement))
            return { {}, test::QbPeer::parseError() };
        return m_peer->processRequest(ticket, request);
    }
    qb::ProcessorStatus endSession(const QString &ticket) override { return m_peer->endSession(ticket); }
    qb::ProcessorStatus closeConnection() override { return m_peer->closeConnection(); }
    qb::ProcessorResult<QString> companyFileName(const QString &ticket) override
    {
        return m_peer->companyFileName(ticket);
    }
    qb::ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &ticket) override
    {
        return m_peer->qbXmlVersionsForSession(ticket);
    }

private:
    std::unique_ptr<qb::RequestProcessor> m_peer;
    QString m_queryElement;
};

class ExportModes : public test::QbExportTest
{
protected:
    ExportModes()
        : QbExportTest(Views::With) // items come from the Stock view, parties from the balance views
    {
    }
    void SetUp() override
    {
        QbExportTest::SetUp();
        if (HasFatalFailure())
            return;
        peer.company().clear();
        responder.setDefaultMessageAnswer(ui::vbOK);
    }
    qb::ExportOutcome exportKind(const QString &kind, const qb::ItemSelection &filter = {})
    {
        qb::QbExportRun exportRun(db(), kind, filter);
        exportRun.setReport([this](const QString &text) { reportText += text; });
        return exportRun.run();
    }
    // The names of what was added since that many requests, as
    // "ItemServiceAdd:Name", of the kinds whose add element starts so.
    QStringList addedSince(int sent, const QString &kind = {}) const
    {
        QStringList added;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            const test::SentRequest request(requests[i].text);
            if (request.request.tagName().endsWith("AddRq") && request.entity.tagName().startsWith(kind))
                added << request.entity.tagName() + ":" + request.entity.firstChildElement("Name").text();
        }
        return added;
    }

    QString reportText;
};

} // namespace

TEST_F(ExportModes, ARunWhoseQuickBooksListCannotBeReadAddsNothingAndSaysSo)
{
    insert("Customer", "CustomerKey", { { "CustomNomer", "Quill" }, { "FullName", "Quill" } });
    insert("Vendor", "VendorKey", { { "FullName", "Swift" } });
    ASSERT_GT(count("PaymentTerms"), 0);
    struct Case
    {
        const char *mode;
        const char *query;
        const char *summary;
    };
    for (const Case &c : { Case { "Customer", "CustomerQueryRq", "The customers of QuickBooks could not be read, so none were added: " },
             Case { "Vendor", "VendorQueryRq", "The vendors of QuickBooks could not be read, so none were added: " },
             Case { "PaymentTerms", "TermsQueryRq",
                 "The payment terms of QuickBooks could not be read, so none were added: " } }) {
        SCOPED_TRACE(c.mode);
        modQuickBooks::gQbRequestProcessor
            = std::make_unique<RefusingOneQuery>(std::move(modQuickBooks::gQbRequestProcessor), c.query);
        reportText.clear();
        const int sent = sentCount();
        const qb::ExportOutcome outcome = exportKind(c.mode);
        for (const QString &added : addedSince(sent))
            EXPECT_FALSE(added.startsWith("Customer:") || added.startsWith("Vendor:") || added.contains("Terms"))
                << added.toStdString();
        EXPECT_TRUE(outcome.summary.startsWith(c.summary)) << outcome.summary.toStdString();
        EXPECT_GT(outcome.summary.size(), qsizetype(qstrlen(c.summary))) << "the reason follows";
        EXPECT_EQ(reportText, outcome.summary);
        EXPECT_EQ(responder.messages().last().prompt, outcome.summary);
        EXPECT_EQ(outcome.added, 0);
    }
    EXPECT_TRUE(peer.company().records("CustomerRet").isEmpty());
    EXPECT_TRUE(peer.company().records("VendorRet").isEmpty());
    EXPECT_TRUE(peer.company().records("StandardTermsRet").isEmpty());
}

TEST_F(ExportModes, PaymentTermsAddsTheTermsQuickBooksLacks)
{
    const QStringList local = column("SELECT PaymentTerm FROM PaymentTerms ORDER BY PKey");
    ASSERT_GE(local.size(), 2);
    // QuickBooks holds the first under other letter case and blanks.
    ASSERT_TRUE(peer.company().addRecords("<StandardTermsRet><ListID>T-1</ListID><Name> " + local.first().toUpper()
        + " </Name></StandardTermsRet>"));
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("PaymentTerms");
    EXPECT_EQ(peer.lastRefusal(), "");
    const QString summary = QString("  Added %1 payment terms").arg(local.size() - 1);
    EXPECT_EQ(outcome.summary, summary);
    EXPECT_EQ(reportText, summary);
    EXPECT_EQ(responder.messages().last().prompt, summary);
    QStringList added;
    for (const QString &entry : addedSince(sent))
        added << entry.section(':', 1);
    EXPECT_EQ(added, local.mid(1));

    // A second run finds them all.
    reportText.clear();
    EXPECT_EQ(exportKind("PaymentTerms").summary, "  Added 0 payment terms");
}

TEST_F(ExportModes, ItemModeSendsTheListedItemsAndInvoiceModeEveryItem)
{
    run("DELETE FROM InvoiceDetail");
    run("DELETE FROM Invoice");
    run("DELETE FROM Product");
    for (const char *code : { "Bolt", "Nut", "Washer" })
        insert("Product", "ProductKey",
            { { "ProductName", code }, { "ProductCode", code }, { "FullName", code }, { "ProdType", 1 } });
    const qb::ItemSelection onlyNut = qb::listedRows(
        "CustomerKey", "CustomerKey", "SELECT CustomerKey, FullName FROM Stock", "FullName = ?", { Value("Nut") });
    int sent = sentCount();
    exportKind("Item", onlyNut);
    EXPECT_EQ(addedSince(sent, "Item"), QStringList { "ItemServiceAdd:Nut" });
    EXPECT_EQ(reportText, "") << "the item run writes no report";

    // The invoice run sends every item first, whatever the list showed.
    const qb::ItemSelection noInvoice
        = qb::listedRows("Invoice.InvKey", "InvKey", "SELECT InvKey FROM Invoice", "InvKey < 0", {});
    sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("Invoice", noInvoice);
    EXPECT_EQ(addedSince(sent, "Item"), (QStringList { "ItemServiceAdd:Bolt", "ItemServiceAdd:Washer" }));
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
    EXPECT_TRUE(reportText.endsWith("\r\nUpdated 0   Added 0 invoices")) << reportText.toStdString();
    EXPECT_FALSE(peer.company().find("ItemServiceRet", "Washer").isNull());
}

TEST_F(ExportModes, ACustomerGoesBeforeItsJobsWhateverTheListOrder)
{
    // The job's row comes first; its customer's key is set once both exist.
    const std::int32_t job
        = insert("Customer", "CustomerKey", { { "CustomNomer", "Roof" }, { "FullName", "Dover:Roof" } });
    const std::int32_t dover = insert("Customer", "CustomerKey", { { "CustomNomer", "Dover" }, { "FullName", "Dover" } });
    run("UPDATE Customer SET Parent = ? WHERE CustomerKey = ?", { int(dover), int(job) });
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("Customer");
    const QStringList added = addedSince(sent, "CustomerAdd");
    ASSERT_TRUE(added.contains("CustomerAdd:Dover") && added.contains("CustomerAdd:Roof")) << added.join(", ").toStdString();
    EXPECT_LT(added.indexOf("CustomerAdd:Dover"), added.indexOf("CustomerAdd:Roof"));
    EXPECT_EQ(peer.company().find("CustomerRet", "Dover:Roof").firstChildElement("ParentRef").firstChildElement("ListID").text(),
        peer.company().find("CustomerRet", "Dover").firstChildElement("ListID").text());
    EXPECT_EQ(outcome.added, int(added.size()));
}
