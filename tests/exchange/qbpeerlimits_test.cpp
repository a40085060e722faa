// The test peer refuses what QuickBooks refuses: references to entries it
// does not hold, texts over their length, numbers out of range and requests
// the declared qbXML version does not hold.
#include "exchange/modquickbooks.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;

namespace {

// Fixture that passes raw qbXML text straight to gQbRequestProcessor with gQbTicket and reports
// the status code of the first answer; the peer supplies the company the requests refer to.
class QbPeerLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Released before opening as well as at teardown, so a test does not start from
        // collections an earlier test left.
        ReleaseQbCollections();
        ASSERT_TRUE(OpenQbSession());
    }
    void TearDown() override { ReleaseQbCollections(); }

    // The status code of the answer to one request element, sent at version;
    // -1 when the text was refused whole (a parse error).
    int statusOf(const QString &requestXml, const QString &version = QStringLiteral("13.0"))
    {
        // Wraps the request in QBXML with onError set to continueOnError, behind the prolog for
        // `version`.
        const QString text = QbXmlProlog(version,
            QStringLiteral("<QBXML><QBXMLMsgsRq onError=\"continueOnError\">%1</QBXMLMsgsRq></QBXML>").arg(requestXml));
        const qb::ProcessorResult<QString> answer = gQbRequestProcessor->processRequest(gQbTicket, text);
        // A failed result is the whole-text refusal; -1 keeps it apart from every status code, and
        // message then keeps what the previous answer set, so such cases check peer.lastRefusal()
        // instead.
        if (!answer.ok())
            return -1;
        QDomDocument document;
        EXPECT_TRUE(document.setContent(answer.value));
        // Only the first response is read, matching the one request each call sends.
        const QDomElement first = document.documentElement().firstChildElement("QBXMLMsgsRs").firstChildElement();
        message = first.attribute("statusMessage");
        return first.attribute("statusCode").toInt();
    }

    test::QbPeer peer;
    test::ScriptedResponder responder;
    QString message;
};

// Each case adds one invoice; only an accepted one (status 0) may raise the invoice count, by
// exactly one, so a refused add leaves no record behind.
TEST_F(QbPeerLimitsTest, AReferenceToNoEntryIsRefused)
{
    const QString line = QStringLiteral("<InvoiceAddRq><InvoiceAdd><CustomerRef><FullName>%1</FullName></CustomerRef>"
                                        "<InvoiceLineAdd><ItemRef>%2</ItemRef><Quantity>1</Quantity></InvoiceLineAdd>"
                                        "</InvoiceAdd></InvoiceAddRq>");
    // names is the text the status message must contain; it is empty for accepted cases, and every
    // string contains the empty string, so that check passes trivially there.
    const struct
    {
        const char *customer;
        const char *item;
        int status;
        const char *names;
    } cases[] = {
        { "Acme Supply", "<FullName>Tools:Hammer</FullName>", 0, "" },
        { "Acme Supply", "<ListID>50011-1</ListID>", 0, "" },
        { "acme supply", "<FullName>tools:hammer</FullName>", 0, "" }, // names compare without case
        { "Acme Supply", "<FullName>NoSuchItem</FullName>", 3140, "Item \"NoSuchItem\" in the Invoice line" },
        { "Acme Supply", "<FullName>Hammer</FullName>", 3140, "Item \"Hammer\"" }, // a leaf is not a full name
        { "Acme Supply", "<ListID>99999-1</ListID>", 3140, "Item \"99999-1\"" },
        { "Nobody Ltd", "<FullName>Tools:Hammer</FullName>", 3140, "Customer \"Nobody Ltd\" in the Invoice." },
    };
    for (const auto &c : cases) {
        // Counted before each request because accepted cases add invoices as the loop goes on.
        const int before = int(peer.company().records("InvoiceRet").size());
        EXPECT_EQ(statusOf(line.arg(QString::fromLatin1(c.customer), QString::fromLatin1(c.item))), c.status)
            << c.customer << " " << c.item << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.names))) << message.toStdString();
        EXPECT_EQ(peer.company().records("InvoiceRet").size(), before + (c.status == 0 ? 1 : 0)) << c.item;
    }
}

// Each case pins a limit by a length at or just over it: a customer Name of 41 is added and 42
// refused, an inventory item Name of 31 added and 32 refused, and CompanyName 42, City 32 and a
// ship method Name 16 are refused with 3070.
TEST_F(QbPeerLimitsTest, ATextOverItsLengthIsRefused)
{
    const struct
    {
        const char *request;
        int length;
        int status;
    } cases[] = {
        { "<CustomerAddRq><CustomerAdd><Name>%1</Name></CustomerAdd></CustomerAddRq>", 41, 0 },
        { "<CustomerAddRq><CustomerAdd><Name>%1</Name></CustomerAdd></CustomerAddRq>", 42, 3070 },
        { "<CustomerAddRq><CustomerAdd><Name>Short %2</Name><CompanyName>%1</CompanyName></CustomerAdd></CustomerAddRq>", 42, 3070 },
        { "<CustomerAddRq><CustomerAdd><Name>Addr %2</Name><BillAddress><City>%1</City></BillAddress></CustomerAdd></CustomerAddRq>", 32, 3070 },
        { "<ItemInventoryAddRq><ItemInventoryAdd><Name>%1</Name></ItemInventoryAdd></ItemInventoryAddRq>", 31, 0 },
        { "<ItemInventoryAddRq><ItemInventoryAdd><Name>%1</Name></ItemInventoryAdd></ItemInventoryAddRq>", 32, 3070 },
        { "<ShipMethodAddRq><ShipMethodAdd><Name>%1</Name></ShipMethodAdd></ShipMethodAddRq>", 16, 3070 },
    };
    int serial = 0;
    for (const auto &c : cases) {
        // c.length - 3 'x' plus a three-digit number from 101 on gives exactly c.length
        // characters, e.g. 38 'x' then "101" is 41; the number keeps every text distinct.
        const QString text = QString(c.length - 3, QLatin1Char('x')) + QString::number(100 + ++serial);
        // serial was already incremented above, so %2 gets the same number as the text and makes
        // Names such as "Short 3" unique where the long text goes into another field.
        EXPECT_EQ(statusOf(QString::fromLatin1(c.request).arg(text, QString::number(serial))), c.status)
            << c.request << " " << c.length << ": " << message.toStdString();
        if (c.status == 3070) {
            EXPECT_TRUE(message.contains("is too long")) << message.toStdString();
        }
    }
}

// DayOfMonthDue stays 10 and each add uses a new Name, so only DiscountDayOfMonth decides: 5 is
// added, while 0 and 32 refuse the whole text and the refusal names the element.
TEST_F(QbPeerLimitsTest, ANumberUnderItsMinimumIsAParseError)
{
    const QString terms = QStringLiteral("<DateDrivenTermsAddRq><DateDrivenTermsAdd><Name>%1</Name>"
                                         "<DayOfMonthDue>10</DayOfMonthDue>%2</DateDrivenTermsAdd></DateDrivenTermsAddRq>");
    EXPECT_EQ(statusOf(terms.arg("Tenth", "")), 0);
    EXPECT_EQ(statusOf(terms.arg("Tenth 2", "<DiscountDayOfMonth>5</DiscountDayOfMonth>")), 0);
    EXPECT_EQ(statusOf(terms.arg("Tenth 3", "<DiscountDayOfMonth>0</DiscountDayOfMonth>")), -1);
    EXPECT_TRUE(peer.lastRefusal().contains("DiscountDayOfMonth")) << peer.lastRefusal().toStdString();
    EXPECT_EQ(statusOf(terms.arg("Tenth 4", "<DiscountDayOfMonth>32</DiscountDayOfMonth>")), -1);
}

// InvoiceModRq is refused under 2.0 and read under 2.1, while ItemFixedAssetModRq is still refused
// under 2.1; the refusal text names the request and the declared version.
TEST_F(QbPeerLimitsTest, ARequestTheDeclaredVersionLacksIsAParseError)
{
    const QString mod = QStringLiteral("<InvoiceModRq><InvoiceMod><TxnID>100-1</TxnID><EditSequence>5100</EditSequence>"
                                       "<Memo>Changed</Memo></InvoiceMod></InvoiceModRq>");
    EXPECT_EQ(statusOf(mod, "2.0"), -1);
    EXPECT_EQ(peer.lastRefusal(), "InvoiceModRq is not in qbXML 2.0.");
    EXPECT_EQ(statusOf(mod, "2.1"), 0) << message.toStdString();
    // A fixed asset is modified from qbXML 3.0 on.
    const QString asset = QStringLiteral("<ItemFixedAssetModRq><ItemFixedAssetMod><ListID>1-1</ListID>"
                                         "<EditSequence>1</EditSequence></ItemFixedAssetMod></ItemFixedAssetModRq>");
    EXPECT_EQ(statusOf(asset, "2.1"), -1);
    EXPECT_EQ(peer.lastRefusal(), "ItemFixedAssetModRq is not in qbXML 2.1.");
}

} // namespace

namespace {

// As QuickBooks: no list entry without a name, no job under a customer it lacks.
TEST_F(QbPeerLimitsTest, AnEntryWithoutANameAndAJobWithoutItsParentAreRefused)
{
    // Order matters: the first Roof fails with 3140 because no customer Nobody exists yet, and the
    // same request succeeds once Nobody is added. An empty, blank-only or self-closed Name each
    // gives 3180.
    const QList<std::pair<QString, int>> cases {
        { "<CustomerAddRq><CustomerAdd><Name></Name></CustomerAdd></CustomerAddRq>", 3180 },
        { "<CustomerAddRq><CustomerAdd><Name>  </Name></CustomerAdd></CustomerAddRq>", 3180 },
        { "<PaymentMethodAddRq><PaymentMethodAdd><Name/></PaymentMethodAdd></PaymentMethodAddRq>", 3180 },
        { "<CustomerAddRq><CustomerAdd><Name>Roof</Name><ParentRef><FullName>Nobody</FullName></ParentRef>"
          "</CustomerAdd></CustomerAddRq>",
            3140 },
        { "<CustomerAddRq><CustomerAdd><Name>Nobody</Name></CustomerAdd></CustomerAddRq>", 0 },
        { "<CustomerAddRq><CustomerAdd><Name>Roof</Name><ParentRef><FullName>Nobody</FullName></ParentRef>"
          "</CustomerAdd></CustomerAddRq>",
            0 },
    };
    for (const auto &[request, status] : cases)
        EXPECT_EQ(statusOf(request), status) << request.toStdString() << ": " << message.toStdString();
    // The job is found by its full name, parent and job joined by ':'.
    EXPECT_FALSE(peer.company().find("CustomerRet", "Nobody:Roof").isNull());
}

} // namespace
