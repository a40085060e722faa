#include "exchange/modquickbooks.h"
#include "exchange/processor/qbxmlenvelope.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;

namespace {

class QbPeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseQbCollections();
        ASSERT_TRUE(OpenQbSession());
    }
    void TearDown() override { ReleaseQbCollections(); }

    // Builds, sends and reads one query the way the imports do.
    bool runQuery(QbQueryKind kind, QString from = {}, QString to = {})
    {
        const qb::ProcessorResult<QString> request = BuildQueryRequest(kind, from, to);
        QString response;
        return request.ok() && ProcessQbRequest(request.value, response)
            && ParseResponse(response, kind);
    }

    // Sends one request made of a body through the session, in the qbXML version.
    QString send(const qb::QbXmlEnvelope &envelope, const char *version = "2.0")
    {
        QString response;
        EXPECT_TRUE(ProcessQbRequest(QbXmlProlog(QLatin1String(version), envelope.body()), response));
        return response;
    }

    test::QbPeer peer;
    test::ScriptedResponder responder;
};

// The first response element of a response, with the document that holds it.
struct Answer
{
    QDomDocument document;
    QDomElement element;
};

Answer firstAnswer(const QString &response)
{
    Answer answer;
    EXPECT_TRUE(answer.document.setContent(response));
    answer.element
        = answer.document.documentElement().firstChildElement("QBXMLMsgsRs").firstChildElement();
    return answer;
}

} // namespace

TEST_F(QbPeerTest, EveryQueryOfTheLinkReadsTheWholeCompany)
{
    struct Case
    {
        QbQueryKind kind;
        std::function<int()> count;
        int expected;
    };
    const QList<Case> cases {
        { 0, [] { return QbCustomers->count(); }, 3 },
        { 2, [] { return QbVendors->count(); }, 2 },
        { 4, [] { return QbItems->count(); }, 13 },
        // The group's three, the assembly's two and the tax group's one tax item.
        { 4, [] { return QbItemGroupLines->count(); }, 6 },
        { 8, [] { return QbInvoices->count(); }, 2 },
        { 8, [] { return QbInvoiceLines->count(); }, 8 },
        { 11, [] { return QbShipMethods->count(); }, 2 },
        { 12, [] { return QbCustomerMessages->count(); }, 1 },
        { 13, [] { return QbCustomerTypes->count(); }, 1 },
        { 14, [] { return QbJobTypes->count(); }, 1 },
        { 15, [] { return QbVendorTypes->count(); }, 1 },
        { 16, [] { return QbTerms->count(); }, 3 },
        { 17, [] { return QbPaymentMethods->count(); }, 2 },
        { 18, [] { return QbSalesTaxCodes->count(); }, 2 },
        { 20, [] { return QbBills->count(); }, 1 },
        { 20, [] { return QbBillLines->count(); }, 4 },
        { 22, [] { return QbPurchaseOrders->count(); }, 1 },
        { 22, [] { return QbPurchaseOrderLines->count(); }, 4 },
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(runQuery(c.kind)) << c.kind;
        EXPECT_EQ(c.count(), c.expected) << c.kind;
    }
    EXPECT_TRUE(responder.messages().isEmpty());
    // Every item kind is there, and the company's texts arrive unescaped.
    QStringList kinds;
    for (const auto &item : *QbItems)
        if (!kinds.contains((*item)[qb::Item::ItemType]))
            kinds.append((*item)[qb::Item::ItemType]);
    EXPECT_EQ(kinds.size(), 11);
    ASSERT_TRUE(runQuery(0));
    EXPECT_TRUE(QbCustomers->contains("Baker & Sons:Kitchen"));
    // Every request the link wrote was well-formed qbXML with onError set:
    // the peer refuses anything else with a parse error.
    for (const test::PeerRequest &request : peer.requests()) {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(request.text));
        EXPECT_TRUE(
            document.documentElement().firstChildElement("QBXMLMsgsRq").hasAttribute("onError"));
        EXPECT_EQ(request.ticket, gQbTicket);
    }
}

TEST_F(QbPeerTest, DateRangesAndLineItemsAreHonoured)
{
    test::ManualClock clock;
    ASSERT_TRUE(runQuery(8, "2005-07-01"));
    ASSERT_EQ(QbInvoices->count(), 1);
    EXPECT_EQ((*QbInvoices->item(1))[qb::cInvoice::RefNumber], "1002");
    ASSERT_TRUE(runQuery(20, "", "2005-03-31"));
    EXPECT_EQ(QbBills->count(), 0); // nothing found is an empty result

    qb::QbXmlEnvelope withoutLines("InvoiceQueryRq", "continueOnError");
    const QString response = send(withoutLines);
    EXPECT_TRUE(response.contains("<InvoiceRet>"));
    EXPECT_FALSE(response.contains("InvoiceLineRet"));
}

TEST_F(QbPeerTest, AnEmptyCompanyAnswersStatusOne)
{
    peer.company().clear();
    ASSERT_TRUE(runQuery(0));
    EXPECT_EQ(QbCustomers->count(), 0);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(QbPeerTest, ToldFailuresReachTheLink)
{
    // An error status.
    peer.answerNextWithStatus(3200, "Error", "The provided edit sequence is out-of-date.");
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(runQuery(16));
    EXPECT_EQ(responder.lastPrompt(), "The provided edit sequence is out-of-date.");
    EXPECT_EQ(responder.messages().last().title, "Error from QuickBooks");

    // A malformed answer leaves what was read before.
    ASSERT_TRUE(runQuery(2));
    const auto vendors = QbVendors;
    peer.answerNextMalformed();
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(runQuery(2));
    EXPECT_TRUE(responder.lastPrompt().startsWith("loadXML failed, reason: "));
    EXPECT_EQ(QbVendors, vendors);
    EXPECT_EQ(QbVendors->count(), 2);

    // A processor error on the query itself (after its version query).
    QString from;
    QString to;
    const qb::ProcessorResult<QString> request = BuildQueryRequest(11, from, to);
    ASSERT_TRUE(request.ok());
    peer.failNextCall(
        test::PeerCall::Request, qint32(0x80040410u), "The request processor stopped.");
    responder.answerMessage(ui::vbOK);
    QString response = "before";
    EXPECT_FALSE(ProcessQbRequest(request.value, response));
    EXPECT_EQ(response, "before");
    EXPECT_EQ(responder.lastPrompt(), "The request processor stopped.");
}

TEST_F(QbPeerTest, RefusesTextThatIsNotAQbXmlRequest)
{
    for (const QString &text : { QString("<QBXML><QBXMLMsgsRq>"),
             QString("<QBXML><QBXMLMsgsRq><CustomerQueryRq/></QBXMLMsgsRq></QBXML>") }) {
        responder.answerMessage(ui::vbOK);
        QString response;
        EXPECT_FALSE(ProcessQbRequest(text, response));
        EXPECT_EQ(responder.lastPrompt(), test::QbPeer::parseError().description);
    }
}

TEST_F(QbPeerTest, AddsGetIdsAndEditSequencesAndAreQueriedAfterwards)
{
    qb::QbXmlEnvelope customer("CustomerAddRq", "continueOnError");
    QDomElement add = customer.appendElement(customer.request(), "CustomerAdd");
    customer.appendText(add, "Name", "Dover & Co <North>");
    customer.appendText(add, "Phone", "555-0199");
    const Answer answered = firstAnswer(send(customer));
    const QDomElement &answer = answered.element;
    EXPECT_EQ(answer.tagName(), "CustomerAddRs");
    EXPECT_EQ(answer.attribute("statusCode"), "0");
    const QDomElement ret = answer.firstChildElement("CustomerRet");
    EXPECT_EQ(ret.firstChildElement().tagName(), "ListID");
    EXPECT_FALSE(ret.firstChildElement("ListID").text().isEmpty());
    EXPECT_FALSE(ret.firstChildElement("EditSequence").text().isEmpty());
    EXPECT_EQ(ret.firstChildElement("FullName").text(), "Dover & Co <North>");

    ASSERT_TRUE(runQuery(0));
    ASSERT_TRUE(QbCustomers->contains("Dover & Co <North>"));
    EXPECT_EQ((*QbCustomers->item("Dover & Co <North>"))[qb::Customer::ListID],
        ret.firstChildElement("ListID").text());

    // The same name again is refused as QuickBooks does.
    EXPECT_EQ(firstAnswer(send(customer)).element.attribute("statusCode"), "3100");
    EXPECT_EQ(peer.company().records("CustomerRet").size(), 4);
    EXPECT_FALSE(peer.company().find("CustomerRet", "Dover & Co <North>").isNull());

    qb::QbXmlEnvelope invoice("InvoiceAddRq", "continueOnError");
    QDomElement invoiceAdd = invoice.appendElement(invoice.request(), "InvoiceAdd");
    QDomElement customerRef = invoice.appendElement(invoiceAdd, "CustomerRef");
    invoice.appendText(customerRef, "FullName", "Acme Supply");
    invoice.appendText(invoiceAdd, "TxnDate", "2005-08-01");
    QDomElement line = invoice.appendElement(invoiceAdd, "InvoiceLineAdd");
    invoice.appendText(line, "Desc", "Hammer");
    invoice.appendText(line, "Amount", "15.00");
    const Answer invoiceAnswer = firstAnswer(send(invoice));
    const QDomElement added = invoiceAnswer.element.firstChildElement("InvoiceRet");
    const QString txnId = added.firstChildElement("TxnID").text();
    EXPECT_FALSE(txnId.isEmpty());
    EXPECT_FALSE(added.firstChildElement("EditSequence").text().isEmpty());
    EXPECT_FALSE(
        added.firstChildElement("InvoiceLineRet").firstChildElement("TxnLineID").text().isEmpty());

    ASSERT_TRUE(runQuery(8, "2005-08-01", "2005-08-31"));
    ASSERT_EQ(QbInvoices->count(), 1);
    EXPECT_EQ(QbInvoices->key(1), txnId);
    ASSERT_EQ(QbInvoiceLines->count(), 1);
    EXPECT_EQ((*QbInvoiceLines->item(1))[qb::InvoiceItem::InvoiceID], txnId);

    // Every request was recorded with the ticket it came on.
    EXPECT_GE(peer.dataRequests().size(), 5);
    EXPECT_TRUE(peer.dataRequests().first().text.contains("CustomerAddRq"));
}

TEST_F(QbPeerTest, ListQueriesBringTheActiveEntriesUnlessAskedForOthers)
{
    ASSERT_TRUE(peer.company().addRecords(
        "<CustomerRet><ListID>C-9</ListID><Name>Gone</Name><FullName>Gone</FullName>"
        "<IsActive>false</IsActive></CustomerRet>"));
    struct Case
    {
        QString activeStatus; // "-": none sent
        QString listId; // a ListID filter instead
        QStringList expected;
    };
    const QList<Case> cases {
        { "-", "", { "10000-1", "20000-1", "20001-1" } },
        { "ActiveOnly", "", { "10000-1", "20000-1", "20001-1" } },
        { "InactiveOnly", "", { "C-9" } },
        { "All", "", { "10000-1", "20000-1", "20001-1", "C-9" } },
        { "-", "C-9", { "C-9" } }, // an entry asked for by its id comes whatever its state
    };
    for (const Case &c : cases) {
        qb::QbXmlEnvelope query("CustomerQueryRq", "continueOnError");
        if (!c.listId.isEmpty())
            query.appendText(query.request(), "ListID", c.listId);
        if (c.activeStatus != "-")
            query.appendText(query.request(), "ActiveStatus", c.activeStatus);
        const Answer answered = firstAnswer(send(query));
        QStringList ids;
        for (QDomElement ret = answered.element.firstChildElement("CustomerRet"); !ret.isNull();
             ret = ret.nextSiblingElement("CustomerRet"))
            ids << ret.firstChildElement("ListID").text();
        EXPECT_EQ(ids, c.expected) << c.activeStatus.toStdString();
    }
}

// The peer refuses what QuickBooks' definitions do not allow, before it
// answers any part of the text.
TEST_F(QbPeerTest, ARequestBreakingTheElementOrderIsRefusedWhole)
{
    const auto dated = [](qb::QbXmlEnvelope &query, bool swapped, bool datesSwapped) {
        QDomElement filter;
        const auto addFilter = [&] {
            filter = query.appendElement(query.request(), "TxnDateRangeFilter");
            query.appendText(filter, datesSwapped ? "ToTxnDate" : "FromTxnDate", "2005-01-01");
            query.appendText(filter, datesSwapped ? "FromTxnDate" : "ToTxnDate", "2005-12-31");
        };
        if (!swapped)
            addFilter();
        query.appendText(query.request(), "IncludeLineItems", "true");
        if (swapped)
            addFilter();
    };
    struct Case
    {
        QString name;
        std::function<void(qb::QbXmlEnvelope &)> build;
        QString request = "InvoiceQueryRq";
        QString refusal; // "" when accepted
    };
    const QList<Case> cases {
        { "in order", [&](qb::QbXmlEnvelope &q) { dated(q, false, false); }, "InvoiceQueryRq", "" },
        { "two children swapped", [&](qb::QbXmlEnvelope &q) { dated(q, true, false); }, "InvoiceQueryRq",
            "TxnDateRangeFilter comes after IncludeLineItems in InvoiceQueryRq." },
        { "swapped inside a filter", [&](qb::QbXmlEnvelope &q) { dated(q, false, true); },
            "InvoiceQueryRq", "FromTxnDate comes after ToTxnDate in TxnDateRangeFilter." },
        { "misspelt element",
            [](qb::QbXmlEnvelope &q) { q.appendText(q.request(), "ActivStatus", "All"); },
            "CustomerQueryRq", "ActivStatus is unknown in CustomerQueryRq." },
        { "unknown value",
            [](qb::QbXmlEnvelope &q) { q.appendText(q.request(), "ActiveStatus", "Every"); },
            "CustomerQueryRq", "ActiveStatus does not take \"Every\"." },
        { "once-only element twice",
            [](qb::QbXmlEnvelope &q) {
                q.appendText(q.request(), "ActiveStatus", "All");
                q.appendText(q.request(), "ActiveStatus", "All");
            },
            "ItemQueryRq", "ActiveStatus appears twice in ItemQueryRq." },
        { "element inside a value",
            [](qb::QbXmlEnvelope &q) {
                QDomElement max = q.appendElement(q.request(), "MaxReturned");
                q.appendText(max, "Count", "5");
            },
            "VendorQueryRq", "Count is unknown in MaxReturned." },
        { "misspelt request", [](qb::QbXmlEnvelope &) {}, "CustomerQeuryRq",
            "CustomerQeuryRq is not a known request." },
        { "reference out of order",
            [](qb::QbXmlEnvelope &q) {
                QDomElement add = q.appendElement(q.request(), "CustomerAdd");
                q.appendText(add, "Name", "New");
                QDomElement parent = q.appendElement(add, "ParentRef");
                q.appendText(parent, "FullName", "Acme Supply");
                q.appendText(parent, "ListID", "10000-1");
            },
            "CustomerAddRq", "ListID comes after FullName in ParentRef." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        qb::QbXmlEnvelope request(c.request, "continueOnError");
        c.build(request);
        const int customersBefore = int(peer.company().records("CustomerRet").size());
        QString response = "before";
        if (!c.refusal.isEmpty())
            responder.answerMessage(ui::vbOK);
        const bool answered = ProcessQbRequest(QbXmlProlog("2.0", request.body()), response);
        EXPECT_EQ(peer.lastRefusal(), c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(answered);
            EXPECT_TRUE(response.contains("InvoiceRet"));
            continue;
        }
        EXPECT_FALSE(answered);
        EXPECT_EQ(response, "before") << "nothing is answered";
        EXPECT_EQ(responder.lastPrompt(), test::QbPeer::parseError().description);
        EXPECT_EQ(peer.company().records("CustomerRet").size(), customersBefore);
    }
}

// QuickBooks taxes an added invoice that names neither a tax item nor a
// code by its customer's: a customer without a code of his own is taxable,
// and without a tax item of his own he is taxed by the company's default
// item (its sales tax preference); one whose code is not taxable is taxed
// nothing. 8.375 % of 20.00 is 1.675: 1.68.
TEST_F(QbPeerTest, ACustomerWithoutACodeIsTaxedByTheCompanysDefaultItem)
{
    ASSERT_TRUE(peer.company().addRecords(QStringLiteral(
        "<ItemSalesTaxRet><ListID>60033-1</ListID><EditSequence>4233</EditSequence><Name>County Tax</Name>"
        "<IsActive>true</IsActive><TaxRate>8.375</TaxRate></ItemSalesTaxRet>"
        "<PreferencesRet><SalesTaxPreferences><DefaultItemSalesTaxRef><ListID>60033-1</ListID>"
        "<FullName>County Tax</FullName></DefaultItemSalesTaxRef></SalesTaxPreferences></PreferencesRet>"
        "<CustomerRet><ListID>10013-1</ListID><EditSequence>2113</EditSequence><Name>Pine Diner</Name>"
        "<FullName>Pine Diner</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel></CustomerRet>"
        "<CustomerRet><ListID>10014-1</ListID><EditSequence>2114</EditSequence><Name>Night Shelter</Name>"
        "<FullName>Night Shelter</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel>"
        "<SalesTaxCodeRef><ListID>F4000-1</ListID><FullName>Non</FullName></SalesTaxCodeRef></CustomerRet>")));
    struct Case
    {
        const char *customer;
        const char *taxItem;
        const char *tax;
    };
    const Case cases[] = {
        { "Pine Diner", "County Tax", "1.68" },
        { "Night Shelter", "County Tax", "0.00" },
    };
    for (const Case &sale : cases) {
        SCOPED_TRACE(sale.customer);
        qb::QbXmlEnvelope invoice("InvoiceAddRq", "continueOnError");
        QDomElement invoiceAdd = invoice.appendElement(invoice.request(), "InvoiceAdd");
        QDomElement customerRef = invoice.appendElement(invoiceAdd, "CustomerRef");
        invoice.appendText(customerRef, "FullName", QLatin1String(sale.customer));
        QDomElement line = invoice.appendElement(invoiceAdd, "InvoiceLineAdd");
        invoice.appendText(line, "Desc", "Lamp");
        invoice.appendText(line, "Amount", "20.00");
        QDomElement code = invoice.appendElement(line, "SalesTaxCodeRef");
        invoice.appendText(code, "FullName", "Tax");
        const Answer answer = firstAnswer(send(invoice));
        const QDomElement added = answer.element.firstChildElement("InvoiceRet");
        EXPECT_EQ(answer.element.attribute("statusCode"), "0");
        EXPECT_EQ(added.firstChildElement("ItemSalesTaxRef").firstChildElement("FullName").text(),
            QLatin1String(sale.taxItem));
        EXPECT_EQ(added.firstChildElement("SalesTaxTotal").text(), QLatin1String(sale.tax));
    }
}

// A discount line's amount is its rate, whatever quantity QuickBooks'
// window gave it: an invoice holding "Five Off" at 2 bills the 5.00 once
// when it is changed (39.98 - 5.00 = 34.98), and a request that gives a
// discount line a quantity is refused.
TEST_F(QbPeerTest, ADiscountLineTakesItsRateOnceWhateverItsQuantity)
{
    ASSERT_TRUE(peer.company().addRecords(QStringLiteral(
        "<ItemDiscountRet><ListID>61003-1</ListID><EditSequence>4303</EditSequence><Name>Five Off</Name>"
        "<FullName>Five Off</FullName><IsActive>true</IsActive><DiscountRate>5.00</DiscountRate></ItemDiscountRet>"
        "<InvoiceRet><TxnID>820-1</TxnID><EditSequence>5820</EditSequence>"
        "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
        "<TxnDate>2006-03-01</TxnDate><RefNumber>3004</RefNumber><Subtotal>34.98</Subtotal>"
        "<InvoiceLineRet><TxnLineID>821-1</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName>"
        "</ItemRef><Quantity>2</Quantity><Rate>19.99</Rate><Amount>39.98</Amount></InvoiceLineRet>"
        "<InvoiceLineRet><TxnLineID>822-1</TxnLineID><ItemRef><ListID>61003-1</ListID><FullName>Five Off</FullName>"
        "</ItemRef><Quantity>2</Quantity><Rate>-5.00</Rate><Amount>-5.00</Amount></InvoiceLineRet></InvoiceRet>")));
    const auto modified = [&](bool quantity) {
        qb::QbXmlEnvelope invoice("InvoiceModRq", "continueOnError");
        QDomElement mod = invoice.appendElement(invoice.request(), "InvoiceMod");
        invoice.appendText(mod, "TxnID", "820-1");
        invoice.appendText(mod, "EditSequence", peer.company().find("InvoiceRet", "820-1").firstChildElement("EditSequence").text());
        invoice.appendText(mod, "Memo", "Seen");
        for (const char *id : { "821-1", "822-1" }) {
            QDomElement line = invoice.appendElement(mod, "InvoiceLineMod");
            invoice.appendText(line, "TxnLineID", QLatin1String(id));
            if (quantity && qstrcmp(id, "822-1") == 0)
                invoice.appendText(line, "Quantity", "1");
        }
        return firstAnswer(send(invoice, "6.0"));
    };
    const Answer answer = modified(false);
    EXPECT_EQ(answer.element.attribute("statusCode"), "0") << answer.element.attribute("statusMessage").toStdString();
    EXPECT_EQ(peer.company().find("InvoiceRet", "820-1").firstChildElement("Subtotal").text(), "34.98");
    const Answer refused = modified(true);
    EXPECT_EQ(refused.element.attribute("statusCode"), "3180");
    EXPECT_TRUE(refused.element.attribute("statusMessage").contains("A quantity cannot be entered for a discount item"));
}
