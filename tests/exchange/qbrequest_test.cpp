/*
 * Tests the request side of the exchange. QbXmlProlog picks a header by qbXML version and warns
 * about old versions once per session. BuildQueryRequest is checked against a QbPeer opened
 * through OpenQbSession, because building a query first sends a version query to the peer. The
 * rest covers date reading by QbDate, escaping by QbXmlEnvelope, and LeafName. ScriptedResponder
 * records each message box and supplies the answers queued with answerMessage, so a test can
 * require that no box, or exactly one, appears. Collections filled by ParseResponse are globals,
 * so the list test releases them before each kind and again at the end.
 */
#include "exchange/modquickbooks.h"
#include "exchange/qbdate.h"
#include "exchange/processor/qbxmlenvelope.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;

namespace {

// The exact prompt expected when the prolog warns about an old version; it is compared in full.
const QString kWarning
    = "You are apparently running QuickBooks 2002 Release 1, we strongly recommend that you use "
      "QuickBooks' online update feature to obtain the latest fixes and enhancements";

// The request element of a request text, after checking the envelope.
QDomElement requestElementOf(const QString &text, QDomDocument &document)
{
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function. A failed
    // parse yields a null request, which the caller's later checks then report.
    QString error;
    EXPECT_TRUE(document.setContent(text, &error)) << error.toStdString();
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "QBXML");
    const QDomElement messages = root.firstChildElement("QBXMLMsgsRq");
    EXPECT_TRUE(messages.hasAttribute("onError"));
    EXPECT_TRUE(messages.nextSiblingElement().isNull());
    const QDomElement request = messages.firstChildElement();
    EXPECT_TRUE(request.nextSiblingElement().isNull()) << "exactly one request element";
    return request;
}

// The ids of the records a collection holds; a marker when it was never made.
template<typename Record>
QStringList idsOf(const std::shared_ptr<qb::Collection<Record>> &collection, int idMember)
{
    // A null pointer means the reader never made this collection. The marker makes that visible in
    // the joined comparison instead of looking like an empty list.
    if (!collection)
        return { "<no collection>" };
    QStringList ids;
    for (const auto &record : *collection)
        ids.append((*record)[idMember]);
    return ids;
}

// The ListID of a list entry or the TxnID of a transaction, as the peer stores it.
QString idOf(const QDomElement &record)
{
    const QDomElement listId = record.firstChildElement("ListID");
    // ListID wins. TxnID is read only when ListID is absent, and the result is empty when neither
    // exists.
    return listId.isNull() ? record.firstChildElement("TxnID").text() : listId.text();
}

QStringList childNames(const QDomElement &element)
{
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        names.append(child.tagName());
    return names;
}

} // namespace

TEST(QbXmlProlog, DependsOnTheVersion)
{
    struct Case
    {
        QString version;
        QString secondLine;
        bool warns;
    };
    const QList<Case> cases {
        { "2.0", "<?qbxml version=\"2.0\"?>", false },
        { "3.0", "<?qbxml version=\"3.0\"?>", false },
        { "1.1",
            "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.1//EN' "
            "'http://developer.intuit.com'>",
            false },
        { "1.0",
            "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' "
            "'http://developer.intuit.com'>",
            true },
        { "CA2.0",
            "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD CA2.0//EN' "
            "'http://developer.intuit.com'>",
            true },
        { "",
            "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD //EN' 'http://developer.intuit.com'>",
            true },
    };
    for (const Case &c : cases) {
        // Closing before each case resets the once-per-session warning, so every warning case
        // shows its box again.
        CloseQbSession();
        test::ScriptedResponder responder;
        if (c.warns)
            responder.answerMessage(ui::vbOK);
        // The prolog is the XML declaration with CRLF, then a qbxml processing instruction for 2.0
        // and 3.0 or a DOCTYPE naming the version otherwise, then the body unchanged. Per the
        // table, 1.0, CA2.0 and an empty version warn, while 1.1 does not.
        EXPECT_EQ(QbXmlProlog(c.version, "<QBXML/>"),
            "<?xml version=\"1.0\"?>\r\n" + c.secondLine + "<QBXML/>");
        ASSERT_EQ(responder.messages().size(), c.warns ? 1 : 0) << c.version.toStdString();
        if (c.warns) {
            EXPECT_EQ(responder.lastPrompt(), kWarning);
            EXPECT_EQ(responder.messages()[0].style, ui::vbOKOnly | ui::vbExclamation);
        }
    }
}

TEST(QbXmlProlog, WarnsAboutAnOldVersionOncePerSession)
{
    test::QbPeer peer;
    test::ScriptedResponder responder;
    responder.answerMessage(ui::vbOK);
    ASSERT_TRUE(OpenQbSession());
    QbXmlProlog("1.0", "<QBXML/>");
    // Three old-version prologs in one session give a single box, even though the third version
    // string differs.
    QbXmlProlog("1.0", "<QBXML/>");
    QbXmlProlog("", "<QBXML/>");
    EXPECT_EQ(responder.messages().size(), 1);
    responder.answerMessage(ui::vbOK);
    // Opening again starts a new session, so the same version warns once more.
    ASSERT_TRUE(OpenQbSession());
    QbXmlProlog("1.0", "<QBXML/>");
    EXPECT_EQ(responder.messages().size(), 2);
}

// The caller names a kind and reads the answer with the same kind; the peer
// reads the request with its own parser and answers from its company. So each
// kind must bring exactly the company's records of its list, transactions with
// their lines (the peer leaves lines out unless the request asks for them).
TEST(BuildQueryRequest, EachKindBringsTheRecordsOfItsList)
{
    struct Case
    {
        QbQueryKind kind;
        QString peerRecords; // pattern of the peer's Ret elements of that list
        std::function<QStringList()> readIds; // ids of the records the reader kept
        std::function<int()> lineCount; // transactions only
    };
    // readIds and lineCount are lambdas because they must read the globals after ParseResponse has
    // replaced them. Only the transaction kinds 8, 20 and 22 have a line count.
    const QList<Case> cases {
        { 0, "CustomerRet", [] { return idsOf(QbCustomers, qb::Customer::ListID); }, {} },
        { 2, "VendorRet", [] { return idsOf(QbVendors, qb::vendor::ListID); }, {} },
        { 4, "Item\\w+Ret", [] { return idsOf(QbItems, qb::Item::ListID); }, {} },
        { 8, "InvoiceRet", [] { return idsOf(QbInvoices, qb::cInvoice::TxnID); },
            [] { return QbInvoiceLines ? QbInvoiceLines->count() : 0; } },
        { 11, "ShipMethodRet", [] { return idsOf(QbShipMethods, qb::ShipMethod::ListID); }, {} },
        { 12, "CustomerMsgRet", [] { return idsOf(QbCustomerMessages, qb::ShipMethod::ListID); },
            {} },
        { 13, "CustomerTypeRet", [] { return idsOf(QbCustomerTypes, qb::Customer::ListID); }, {} },
        { 14, "JobTypeRet", [] { return idsOf(QbJobTypes, qb::Customer::ListID); }, {} },
        { 15, "VendorTypeRet", [] { return idsOf(QbVendorTypes, qb::Customer::ListID); }, {} },
        { 16, "(Standard|DateDriven)TermsRet", [] { return idsOf(QbTerms, qb::Terms::ListID); },
            {} },
        { 17, "PaymentMethodRet", [] { return idsOf(QbPaymentMethods, qb::ShipMethod::ListID); },
            {} },
        { 18, "SalesTaxCodeRet", [] { return idsOf(QbSalesTaxCodes, qb::ShipMethod::ListID); },
            {} },
        { 20, "BillRet", [] { return idsOf(QbBills, qb::cInvoice::TxnID); },
            [] { return QbBillLines ? QbBillLines->count() : 0; } },
        { 22, "PurchaseOrderRet", [] { return idsOf(QbPurchaseOrders, qb::cInvoice::TxnID); },
            [] { return QbPurchaseOrderLines ? QbPurchaseOrderLines->count() : 0; } },
    };
    test::QbPeer peer;
    // Every other list entry inactive: QuickBooks leaves them out unless asked.
    int listEntry = 0;
    for (QDomElement record : peer.company().allRecords()) {
        // Transactions have no ListID and are skipped without counting. Among list entries,
        // ++listEntry % 2 == 0 skips the 2nd, 4th and so on, so the 1st, 3rd and later odd entries
        // become inactive.
        if (record.firstChildElement("ListID").isNull() || ++listEntry % 2 == 0)
            continue;
        QDomElement flag = record.firstChildElement("IsActive");
        if (flag.isNull())
            flag = record.appendChild(record.ownerDocument().createElement("IsActive")).toElement();
        while (!flag.firstChild().isNull())
            flag.removeChild(flag.firstChild());
        flag.appendChild(record.ownerDocument().createTextNode("false"));
    }
    test::ScriptedResponder responder; // no box expected
    // The peer reports these versions, so the prolog uses the 2.0 processing instruction and no
    // warning box appears.
    peer.setVersions({ "1.0", "1.1", "2.0" }); // a QuickBooks of qbXML 2.0
    ASSERT_TRUE(OpenQbSession());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The anchored pattern must match the whole tag name. "Item\w+Ret" takes every item kind,
        // and the terms pattern takes both terms element names.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(c.peerRecords));
        QStringList expected;
        // Expected ids include the inactive entries, because a list query asks for ActiveStatus
        // All.
        for (const QDomElement &record : peer.company().allRecords())
            if (pattern.match(record.tagName()).hasMatch())
                expected << idOf(record);
        ASSERT_FALSE(expected.isEmpty()) << "the peer's company has records of each list";

        // Releasing first means readIds sees only what this kind's response created; a collection
        // never made shows as the marker.
        ReleaseQbCollections();
        QString from;
        QString to;
        const qb::ProcessorResult<QString> request = BuildQueryRequest(c.kind, from, to);
        ASSERT_TRUE(request.ok());
        EXPECT_TRUE(request.value.startsWith(
            "<?xml version=\"1.0\"?>\r\n<?qbxml version=\"2.0\"?><QBXML>"));
        QDomDocument document;
        const QDomElement element = requestElementOf(request.value, document);
        EXPECT_EQ(element.parentNode().toElement().attribute("onError"), "continueOnError");
        EXPECT_TRUE(element.attributes().isEmpty()) << "no requestID";
        // Without dates a transaction query carries no filter; a list query
        // asks for every entry, the inactive ones too.
        EXPECT_EQ(childNames(element),
            c.lineCount ? QStringList { "IncludeLineItems" } : QStringList { "ActiveStatus" });
        if (!c.lineCount) {
            EXPECT_EQ(element.firstChildElement("ActiveStatus").text(), "All");
        }
        // Every query costs a version query first.
        ASSERT_GE(peer.requests().size(), 1);
        // The last recorded call is the version query BuildQueryRequest sent itself; the built
        // request has not reached the peer yet.
        EXPECT_TRUE(test::QbPeer::isVersionQuery(peer.requests().last().text));

        QString response;
        ASSERT_TRUE(ProcessQbRequest(request.value, response));
        ASSERT_TRUE(ParseResponse(response, c.kind)) << response.toStdString();
        QStringList read = c.readIds();
        read.sort();
        expected.sort();
        EXPECT_EQ(read.join(", ").toStdString(), expected.join(", ").toStdString());
        if (c.lineCount) {
            EXPECT_GT(c.lineCount(), 0) << "lines were asked for";
        }
    }
    EXPECT_TRUE(responder.messages().isEmpty());
    ReleaseQbCollections();
}

TEST(BuildQueryRequest, AppliesTheDateRuleAndSendsIsoDates)
{
    struct Case
    {
        QString from;
        QString to;
        QString sentFrom; // empty: no filter
        QString sentTo;
    };
    // An open end becomes the clock's today and an open start a fixed earliest date. Parts are
    // zero-padded to ISO. No dates, unreadable text, or a day that does not exist in its month all
    // send no filter.
    const QList<Case> cases {
        { "2005-01-01", "", "2005-01-01", "2026-01-15" },
        { "", "2005-06-30", "1900-01-01", "2005-06-30" },
        { "2005-01-01", "2005-06-30", "2005-01-01", "2005-06-30" },
        { "", "", "", "" },
        { "soon", "later", "", "" },
        { "2005-02-30", "", "", "" },
        { "2005-1-5", "2005-2-3", "2005-01-05", "2005-02-03" },
    };
    // The manual clock fixes today, so the filled-in end date is predictable.
    test::ManualClock clock; // 2026-01-15
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    for (const Case &c : cases) {
        // All three transaction kinds must apply the same rule.
        for (QbQueryKind kind : { 8, 20, 22 }) {
            QString from = c.from;
            QString to = c.to;
            const qb::ProcessorResult<QString> request = BuildQueryRequest(kind, from, to);
            ASSERT_TRUE(request.ok());
            QDomDocument document;
            const QDomElement element = requestElementOf(request.value, document);
            const QDomElement filter = element.firstChildElement("TxnDateRangeFilter");
            if (c.sentFrom.isEmpty()) {
                EXPECT_EQ(childNames(element), QStringList { "IncludeLineItems" });
                // With no filter, the caller's strings come back untouched, even unreadable ones.
                EXPECT_EQ(from, c.from);
                EXPECT_EQ(to, c.to);
            } else {
                EXPECT_EQ(childNames(element),
                    (QStringList { "TxnDateRangeFilter", "IncludeLineItems" }));
                EXPECT_EQ(childNames(filter), (QStringList { "FromTxnDate", "ToTxnDate" }));
                EXPECT_EQ(filter.firstChildElement("FromTxnDate").text(), c.sentFrom);
                EXPECT_EQ(filter.firstChildElement("ToTxnDate").text(), c.sentTo);
                // The caller's variables hold what was sent.
                EXPECT_EQ(from, c.sentFrom);
                EXPECT_EQ(to, c.sentTo);
            }
        }
    }
}

TEST(BuildQueryRequest, UnknownKindsAndVersionErrorsComeBack)
{
    test::QbPeer peer;
    test::ScriptedResponder responder; // no box expected
    ASSERT_TRUE(OpenQbSession());
    QString from;
    QString to;
    // Kinds 9 and 6 have no query; they fail before any call reaches the peer.
    EXPECT_FALSE(BuildQueryRequest(9, from, to).ok());
    EXPECT_FALSE(BuildQueryRequest(6, from, to).ok());
    EXPECT_TRUE(peer.requests().isEmpty());

    // Fails the version query sent inside BuildQueryRequest. The peer's description comes back in
    // the error, and no box is shown.
    peer.failNextCall(test::PeerCall::Request, qint32(0x80040410u), "QuickBooks stopped.");
    const qb::ProcessorResult<QString> request = BuildQueryRequest(0, from, to);
    ASSERT_FALSE(request.ok());
    EXPECT_EQ(request.error->description, "QuickBooks stopped.");
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST(QbDate, ReadsIsoAndTheUsersShortFormat)
{
    const QLocale before;
    // US English makes the short format month/day/year; the previous default is restored at the
    // end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Blanks are trimmed and one-digit parts accepted. A dotted form is not read under this
    // locale, and empty or impossible text gives no date.
    const QList<std::pair<QString, QString>> cases {
        { "2005-06-30", "2005-06-30" },
        { "2005-6-3", "2005-06-03" },
        { " 2005-06-30 ", "2005-06-30" },
        { "6/30/2005", "2005-06-30" },
        { "2005-02-30", "" },
        { "30.06.2005", "" },
        { "", "" },
        { "today", "" },
    };
    for (const auto &[text, written] : cases) {
        const std::optional<QDate> date = qb::QbDate::read(text);
        // Writing back in ISO makes every accepted form comparable, and no date compares as an
        // empty string.
        EXPECT_EQ(date ? qb::QbDate::write(*date) : QString(), written) << text.toStdString();
    }
    QLocale::setDefault(before);
}

TEST(QbXmlEnvelope, ValuesAreEscapedByTheDom)
{
    qb::QbXmlEnvelope envelope("CustomerAddRq", "continueOnError");
    QDomElement add = envelope.appendElement(envelope.request(), "CustomerAdd");
    const QString name = "Baker & Sons <\"Kitchen\"> 'Main'";
    envelope.appendText(add, "Name", name);
    const QString body = envelope.body();
    // The body holds escaped entities. Parsing it back must give the original name, so the
    // escaping round-trips.
    EXPECT_TRUE(body.contains("Baker &amp; Sons &lt;")) << body.toStdString();
    QDomDocument document;
    const QDomElement request = requestElementOf(QbXmlProlog("2.0", body), document);
    EXPECT_EQ(request.firstChildElement("CustomerAdd").firstChildElement("Name").text(), name);
}

TEST(LeafName, IsThePartAfterTheLastColon)
{
    const QList<std::pair<QString, QString>> cases {
        { "Tools:Hammer", "Hammer" },
        { "A:B:C", "C" },
        { "Tools:", "" },
        { "Hammer", "Hammer" },
        { "", "" },
    };
    // The text after the last colon: the whole name when there is no colon, and empty when the
    // name ends with one.
    for (const auto &[fullName, leaf] : cases)
        EXPECT_EQ(LeafName(fullName), leaf) << fullName.toStdString();
}
