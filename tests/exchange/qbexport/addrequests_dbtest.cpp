#include "exchange/qbexport/answers/addanswer.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "qbexportfixture.h"

#include <QSet>

using namespace tiz;
using namespace modQuickBooks;

namespace {

class AddRequests : public test::QbExportTest
{
};

} // namespace

TEST_F(AddRequests, ListEntriesSendTheirKindsElementsAndArriveInTheCompany)
{
    struct Case
    {
        QString kind;
        QString name;
        QString isTaxable;
        QString description;
        QStringList sent;
    };
    const QList<Case> cases {
        { "PaymentMethod", "Cash & Carry", "", "", { "Name=Cash & Carry", "IsActive=true" } },
        { "CustomerType", "Trade", "", "", { "Name=Trade", "IsActive=true" } },
        { "VendorType", "Carrier", "", "", { "Name=Carrier", "IsActive=true" } },
        { "ShipMethod", "Courier", "", "", { "Name=Courier", "IsActive=true" } },
        { "CustomerMsg", "See you soon", "", "", { "Name=See you soon", "IsActive=true" } },
        { "SalesTaxCode", "Exm", "false", "", { "Name=Exm", "IsActive=true", "IsTaxable=false" } },
        { "SalesTaxCode", "Ful", "", "Full <rate>",
            { "Name=Ful", "IsActive=true", "IsTaxable=true", "Desc=Full <rate>" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + " " + c.name.toStdString());
        ASSERT_TRUE(AddListEntry(c.kind, c.name, c.isTaxable, c.description));
        EXPECT_EQ(peer.lastRefusal(), "");
        const test::SentRequest sent = lastSent();
        EXPECT_EQ(sent.request.tagName(), c.kind + "AddRq");
        EXPECT_EQ(sent.messages.attribute("onError"), "continueOnError");
        EXPECT_EQ(sent.messages.attribute("newMessageSetID"), "X20260115T100000" + sent.request.attribute("requestID"));
        EXPECT_EQ(sent.entity.tagName(), c.kind + "Add");
        EXPECT_EQ(test::SentRequest::children(sent.entity), c.sent);
        const QString ret = c.kind + "Ret";
        const QDomElement stored = peer.company().find(ret, c.name);
        ASSERT_FALSE(stored.isNull());
        EXPECT_EQ(stored.firstChildElement("IsActive").text(), "true");
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(AddRequests, EachAddCarriesItsOwnRequestAndMessageSetIdsAfterARefusal)
{
    ASSERT_TRUE(AddListEntry("ShipMethod", "First"));
    clock.advanceMs(999);
    responder.answerMessage(ui::vbOK);
    ASSERT_FALSE(AddListEntry("ShipMethod", "First")) << "a name in use is refused";
    ASSERT_TRUE(AddListEntry("ShipMethod", "Second"));
    const QList<test::PeerRequest> sent = peer.dataRequests();
    ASSERT_EQ(sent.size(), 3);
    QSet<QString> requestIds;
    QSet<QString> messageSets;
    for (const test::PeerRequest &request : sent) {
        const test::SentRequest add(request.text);
        requestIds.insert(add.request.attribute("requestID"));
        messageSets.insert(add.messages.attribute("newMessageSetID"));
        EXPECT_TRUE(add.messages.attribute("newMessageSetID").startsWith("X20260115T100000"));
    }
    EXPECT_EQ(requestIds.size(), 3);
    EXPECT_EQ(messageSets.size(), 3) << "all three within one second";
    clock.setNow(QDateTime(QDate(2026, 12, 3), QTime(21, 5, 9)));
    EXPECT_EQ(NewMessageSetId(), "X20261203T210509");
}

TEST_F(AddRequests, TheAnswerStatusDecidesAndIsShownByItsSeverity)
{
    struct Case
    {
        QString name;
        std::function<void()> prepare;
        bool accepted;
        QString title; // "" when no box
        QString prompt; // a prefix
    };
    const QList<Case> cases {
        { "ok", [] {}, true, "", "" },
        { "warning", [&] { peer.answerNextWithStatus(530, "Warning", "Name shortened."); }, true,
            "Warning from QuickBooks", "Name shortened." },
        { "error", [&] { peer.answerNextWithStatus(3180, "Error", "Could not save."); }, false,
            "Error from QuickBooks", "Could not save." },
        { "info", [&] { peer.answerNextWithStatus(1, "Info", "Nothing."); }, true, "", "" },
        { "malformed", [&] { peer.answerNextMalformed(); }, false, "Error",
            "loadXML failed, reason: " },
        { "processor", [&] {
              peer.failNextCall(test::PeerCall::Request, qint32(0x80040410u), "QuickBooks stopped.");
          },
            false, "", "QuickBooks stopped." },
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int boxesBefore = int(responder.messages().size());
        c.prepare();
        if (!c.prompt.isEmpty())
            responder.answerMessage(ui::vbOK);
        EXPECT_EQ(AddListEntry("PaymentMethod", QString("Method %1").arg(++number)), c.accepted);
        if (c.prompt.isEmpty()) {
            EXPECT_EQ(responder.messages().size(), boxesBefore);
            continue;
        }
        ASSERT_EQ(responder.messages().size(), boxesBefore + 1);
        EXPECT_TRUE(responder.lastPrompt().startsWith(c.prompt)) << responder.lastPrompt().toStdString();
        if (!c.title.isEmpty()) {
            EXPECT_EQ(responder.messages().last().title, c.title);
            EXPECT_EQ(responder.messages().last().style, ui::vbOKOnly | ui::vbExclamation);
        }
    }

    // A name QuickBooks already holds is refused by QuickBooks itself.
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(AddListEntry("PaymentMethod", "check"));
    EXPECT_EQ(responder.messages().last().title, "Error from QuickBooks");
    // Only the answer of status 0 came from the company: the others were told.
    EXPECT_FALSE(peer.company().find("PaymentMethodRet", "Method 1").isNull());
    EXPECT_TRUE(peer.company().find("PaymentMethodRet", "Method 2").isNull());
}

TEST_F(AddRequests, AnAnswerWithoutItsElementIsAnError)
{
    responder.answerMessage(ui::vbOK);
    const qb::AddAnswer answer = qb::readAddAnswer(
        "<QBXML><QBXMLMsgsRs><CustomerAddRs statusCode=\"0\"/></QBXMLMsgsRs></QBXML>",
        "VendorAddRs", { "VendorRet" });
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(responder.lastPrompt(), "QuickBooks' answer holds no VendorAddRs.");
    EXPECT_EQ(responder.messages().last().title, "Error");
}

TEST_F(AddRequests, TermsAreSentAsStandardOrDateDrivenFromTheirRow)
{
    run("DELETE FROM PaymentTerms");
    const QString insert = "INSERT INTO PaymentTerms (PaymentTerm, DateDriven, InActive, StdDueDays, "
                           "StdDiscountDays, DiscountPct, DayOfMonthDue, DueNextMonthDays, DiscountDayOfMonth) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const Value null = Value::null();
    run(insert, { "Net 30 / 2%", 0, 0, 30, 10, 2.5, null, null, null });
    run(insert, { "Net 15", 0, 1, 15, null, null, null, null, null });
    run(insert, { "10th next month", 1, 0, null, null, 1, 10, 20, 5 });
    run(insert, { "15th, no discount", 1, 0, null, null, 0, 15, 0, 0 });
    struct Case
    {
        QString name;
        QString request;
        QStringList sent;
    };
    const QList<Case> cases {
        { "Net 30 / 2%", "StandardTermsAdd",
            { "Name=Net 30 / 2%", "IsActive=true", "StdDueDays=30", "StdDiscountDays=10", "DiscountPct=2.5" } },
        { "Net 15", "StandardTermsAdd",
            { "Name=Net 15", "IsActive=false", "StdDueDays=15", "StdDiscountDays=0", "DiscountPct=0" } },
        { "10th next month", "DateDrivenTermsAdd",
            { "Name=10th next month", "IsActive=true", "DayOfMonthDue=10", "DueNextMonthDays=20",
                "DiscountDayOfMonth=5", "DiscountPct=1" } },
        // QuickBooks takes days of the month from 1: no discount day is no element.
        { "15th, no discount", "DateDrivenTermsAdd",
            { "Name=15th, no discount", "IsActive=true", "DayOfMonthDue=15", "DueNextMonthDays=0", "DiscountPct=0" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::int32_t key
            = std::int32_t(scalar("SELECT PKey FROM PaymentTerms WHERE PaymentTerm = ?", { c.name }).toInteger());
        ASSERT_TRUE(AddTermsEntry(db(), key));
        EXPECT_EQ(peer.lastRefusal(), "");
        EXPECT_EQ(lastSent().entity.tagName(), c.request);
        EXPECT_EQ(test::SentRequest::children(lastSent().entity), c.sent);
        const QDomElement stored = peer.company().find(c.request.chopped(3) + "Ret", c.name);
        EXPECT_FALSE(stored.isNull());
    }
    const int sent = sentCount();
    const std::int32_t missing = std::int32_t(scalar("SELECT MAX(PKey) FROM PaymentTerms").toInteger()) + 1;
    EXPECT_FALSE(AddTermsEntry(db(), missing));
    EXPECT_EQ(sentCount(), sent) << "nothing is sent for a missing row";
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(AddRequests, ResponseValueReadsTheFirstElementOfTheRecords)
{
    const QString added = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>"
                          "<InvoiceAddRs statusCode=\"%1\" statusSeverity=\"%2\" statusMessage=\"%3\">"
                          "<InvoiceRet><TxnID>T-77</TxnID><EditSequence>5</EditSequence></InvoiceRet>"
                          "</InvoiceAddRs></QBXMLMsgsRs></QBXML>";
    struct Case
    {
        QString response;
        QString element;
        QString value;
        QString title; // "" when no box
    };
    const QList<Case> cases {
        { added.arg("0", "Info", "Status OK"), "TxnID", "T-77", "" },
        { added.arg("0", "Info", "Status OK"), "EditSequence", "5", "" },
        { added.arg("0", "Info", "Status OK"), "RefNumber", "", "" },
        { added.arg("530", "Warning", "Changed."), "TxnID", "T-77", "Warning from QuickBooks" },
        { added.arg("3120", "Error", "Refused."), "TxnID", "", "Error from QuickBooks" },
        { "", "TxnID", "", "" },
        { "<QBXML/>", "TxnID", "", "" },
        { "<QBXML><QBXMLMsgsRs>", "TxnID", "", "Error" },
        { "<QBXML><QBXMLMsgsRs/></QBXML>", "TxnID", "", "Error" },
        // The first record that has the element gives it; deeper ones do not count.
        { "<QBXML><QBXMLMsgsRs><InvoiceAddRs statusCode=\"0\"><InvoiceRet><EditSequence>5</EditSequence>"
          "</InvoiceRet><InvoiceRet><TxnID>T-2</TxnID></InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>",
            "TxnID", "T-2", "" },
        { "<QBXML><QBXMLMsgsRs><InvoiceAddRs statusCode=\"0\"><InvoiceRet><InvoiceLineRet><TxnID>L-1</TxnID>"
          "</InvoiceLineRet></InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>",
            "TxnID", "", "" },
        // Text that breaks off after the answer is still not XML.
        { added.arg("0", "Info", "Status OK").chopped(8), "TxnID", "", "Error" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.response.toStdString());
        const int boxes = int(responder.messages().size());
        if (!c.title.isEmpty())
            responder.answerMessage(ui::vbOK);
        EXPECT_EQ(ResponseValue(c.response, "InvoiceAdd", c.element), c.value);
        ASSERT_EQ(responder.messages().size(), boxes + (c.title.isEmpty() ? 0 : 1));
        if (!c.title.isEmpty()) {
            EXPECT_EQ(responder.messages().last().title, c.title);
        }
    }
}

TEST_F(AddRequests, ResponseValueReadsAValueWhereverTheAnswerIsCutIntoParts)
{
    // The answer is read a part at a time: wherever a part ends (inside a
    // name, an entity or a character of two code units), the value is whole.
    const QString value = QString::fromUtf8("T-&-\xF0\x9F\x98\x80-77");
    for (int padding = 820; padding <= 870; ++padding) { // the first part ends in and around the value
        SCOPED_TRACE(padding);
        const QString response = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><InvoiceAddRs statusCode=\"0\" "
                                 "statusSeverity=\"Info\" statusMessage=\"Status OK\"><InvoiceRet><EditSequence>"
            + QString(padding, u'x') + "</EditSequence><TxnID>" + value.toHtmlEscaped()
            + "</TxnID></InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>";
        EXPECT_EQ(ResponseValue(response, "InvoiceAdd", "TxnID"), value);
        // Cut short after the value, it is still refused.
        responder.answerMessage(ui::vbOK);
        EXPECT_EQ(ResponseValue(response.chopped(3), "InvoiceAdd", "TxnID"), "");
        ASSERT_FALSE(responder.messages().isEmpty());
        EXPECT_EQ(responder.messages().last().title, "Error");
    }
}

TEST(ItemElementName, ServiceForZeroAndOneNothingBeyondTheTypes)
{
    const QList<std::pair<int, QString>> cases {
        { 0, "ItemService" }, { 1, "ItemService" }, { 4, "ItemFixedAsset" },
        { 12, "ItemInventoryAssembly" }, { 13, "" }, { -1, "" },
    };
    for (const auto &[type, name] : cases)
        EXPECT_EQ(ItemElementName(type), name) << type;
}
