#include "exchange/modquickbooks.h"
#include "exchange/qbdate.h"
#include "exchange/qbxmlenvelope.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;

namespace {

const QString kWarning
    = "You are apparently running QuickBooks 2002 Release 1, we strongly recommend that you use "
      "QuickBooks' online update feature to obtain the latest fixes and enhancements";

// The request element of a request text, after checking the envelope.
QDomElement requestElementOf(const QString &text, QDomDocument &document)
{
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
        CloseQbSession();
        test::ScriptedResponder responder;
        if (c.warns)
            responder.answerMessage(ui::vbOK);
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
    QbXmlProlog("1.0", "<QBXML/>");
    QbXmlProlog("", "<QBXML/>");
    EXPECT_EQ(responder.messages().size(), 1);
    responder.answerMessage(ui::vbOK);
    ASSERT_TRUE(OpenQbSession());
    QbXmlProlog("1.0", "<QBXML/>");
    EXPECT_EQ(responder.messages().size(), 2);
}

TEST(BuildQueryRequest, WritesTheQueryOfEachKind)
{
    struct Case
    {
        QbQueryKind kind;
        QString element;
        bool dated;
    };
    const QList<Case> cases {
        { 0, "CustomerQueryRq", false },
        { 2, "VendorQueryRq", false },
        { 4, "ItemQueryRq", false },
        { 8, "InvoiceQueryRq", true },
        { 11, "ShipMethodQueryRq", false },
        { 12, "CustomerMsgQueryRq", false },
        { 13, "CustomerTypeQueryRq", false },
        { 14, "JobTypeQueryRq", false },
        { 15, "VendorTypeQueryRq", false },
        { 16, "TermsQueryRq", false },
        { 17, "PaymentMethodQueryRq", false },
        { 18, "SalesTaxCodeQueryRq", false },
        { 20, "BillQueryRq", true },
        { 22, "PurchaseOrderQueryRq", true },
    };
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    for (const Case &c : cases) {
        QString from;
        QString to;
        const qb::ProcessorResult<QString> request = BuildQueryRequest(c.kind, from, to);
        ASSERT_TRUE(request.ok());
        EXPECT_TRUE(request.value.startsWith(
            "<?xml version=\"1.0\"?>\r\n<?qbxml version=\"2.0\"?><QBXML>"));
        QDomDocument document;
        const QDomElement element = requestElementOf(request.value, document);
        EXPECT_EQ(element.tagName(), c.element);
        EXPECT_EQ(element.parentNode().toElement().attribute("onError"), "continueOnError");
        EXPECT_TRUE(element.attributes().isEmpty()) << "no requestID";
        EXPECT_EQ(
            childNames(element), c.dated ? QStringList { "IncludeLineItems" } : QStringList {});
        if (c.dated) {
            EXPECT_EQ(element.firstChildElement("IncludeLineItems").text(), "true");
        }
        // Every query costs a version query first.
        ASSERT_GE(peer.requests().size(), 1);
        EXPECT_TRUE(test::QbPeer::isVersionQuery(peer.requests().last().text));
        // The peer takes what the link writes.
        QString response;
        ASSERT_TRUE(ProcessQbRequest(request.value, response));
        EXPECT_TRUE(response.contains(QString(c.element).replace("Rq", "Rs")))
            << response.toStdString();
    }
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
    const QList<Case> cases {
        { "2005-01-01", "", "2005-01-01", "2026-01-15" },
        { "", "2005-06-30", "1900-01-01", "2005-06-30" },
        { "2005-01-01", "2005-06-30", "2005-01-01", "2005-06-30" },
        { "", "", "", "" },
        { "soon", "later", "", "" },
        { "2005-02-30", "", "", "" },
        { "2005-1-5", "2005-2-3", "2005-01-05", "2005-02-03" },
    };
    test::ManualClock clock; // 2026-01-15
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    for (const Case &c : cases) {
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
    EXPECT_FALSE(BuildQueryRequest(9, from, to).ok());
    EXPECT_FALSE(BuildQueryRequest(6, from, to).ok());
    EXPECT_TRUE(peer.requests().isEmpty());

    peer.failNextCall(test::PeerCall::Request, qint32(0x80040410u), "QuickBooks stopped.");
    const qb::ProcessorResult<QString> request = BuildQueryRequest(0, from, to);
    ASSERT_FALSE(request.ok());
    EXPECT_EQ(request.error->description, "QuickBooks stopped.");
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST(QbDate, ReadsIsoAndTheUsersShortFormat)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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
    for (const auto &[fullName, leaf] : cases)
        EXPECT_EQ(LeafName(fullName), leaf) << fullName.toStdString();
}
