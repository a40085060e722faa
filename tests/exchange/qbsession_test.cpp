/*
 * Tests session lifetime against a QbPeer that logs each call it receives, with its ticket.
 * Opening connects and begins a session, requests travel on that session's ticket, and closing
 * ends the session and then the connection. A refusal shows one message box and leaves
 * gQbRequestProcessor null. callsOf reduces the peer's log to call kinds, so whole sequences
 * compare at once. Tickets are numbered per session on one peer, which lets a test tell which
 * session a request used.
 */
#include "exchange/modquickbooks.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;
using test::PeerCall;

namespace {

QList<PeerCall> callsOf(const test::QbPeer &peer)
{
    QList<PeerCall> calls;
    for (const test::PeerCallRecord &record : peer.calls())
        calls.append(record.call);
    return calls;
}

} // namespace

TEST(QbSession, OpensOnTheOpenCompanyFileAndSendsOnItsTicket)
{
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    // gQbTicket holds the ticket the peer handed out for this session.
    EXPECT_EQ(gQbTicket, "{peer-ticket-1}");
    QString response;
    ASSERT_TRUE(
        ProcessQbRequest(QbXmlProlog("2.0",
                             "<QBXML><QBXMLMsgsRq "
                             "onError=\"continueOnError\"><VendorQueryRq/></QBXMLMsgsRq></QBXML>"),
            response));
    EXPECT_TRUE(response.contains("Northwind Parts"));
    EXPECT_EQ(peer.requests().last().ticket, "{peer-ticket-1}");
    // Closing ends the session, then closes the connection, and clears the processor.
    CloseQbSession();
    EXPECT_EQ(gQbRequestProcessor, nullptr);
    EXPECT_EQ(callsOf(peer),
        (QList<PeerCall> { PeerCall::OpenConnection, PeerCall::BeginSession, PeerCall::Request,
            PeerCall::EndSession, PeerCall::CloseConnection }));
}

TEST(QbSession, OpeningAgainEndsTheEarlierSessionFirst)
{
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    ASSERT_TRUE(OpenQbSession());
    // Reopening ends the earlier session on its own ticket, as calls()[2] shows, before connecting
    // again.
    EXPECT_EQ(gQbTicket, "{peer-ticket-2}");
    EXPECT_EQ(callsOf(peer),
        (QList<PeerCall> { PeerCall::OpenConnection, PeerCall::BeginSession, PeerCall::EndSession,
            PeerCall::CloseConnection, PeerCall::OpenConnection, PeerCall::BeginSession }));
    EXPECT_EQ(peer.calls()[2].ticket, "{peer-ticket-1}");
    QString response;
    ASSERT_TRUE(
        ProcessQbRequest(QbXmlProlog("2.0",
                             "<QBXML><QBXMLMsgsRq "
                             "onError=\"continueOnError\"><TermsQueryRq/></QBXMLMsgsRq></QBXML>"),
            response));
    EXPECT_EQ(peer.requests().last().ticket, "{peer-ticket-2}");
}

TEST(QbSession, RefusalsAreExplainedAndLeaveNoSession)
{
    struct Case
    {
        PeerCall failing;
        qint32 hresult;
        QString description;
        QString message;
    };
    // Two codes get fixed explanations. Others get a generic text giving the code as signed
    // decimal and as hex, then a blank line and the peer's description; 0x8004041A appears as
    // -2147220454 (8004041A).
    const QList<Case> cases {
        { PeerCall::OpenConnection, qint32(0x80040416u), "Could not start QuickBooks.",
            "You must have QuickBooks running with the company\r\nfile open to use this program." },
        { PeerCall::BeginSession, qint32(0x80040422u), "The file is in use.",
            "This QuickBooks company file is open in single user mode and\r\n"
            "another application is already accessing it.  Please exit the\r\n"
            "other application and run this application again." },
        { PeerCall::BeginSession, qint32(0x8004041Au), "Permission denied.",
            "Unable to connect to QuickBooks, HRESULT = -2147220454 (8004041A) \r\n\r\nPermission "
            "denied." },
        { PeerCall::OpenConnection, qint32(0x80040408u), "Bad ticket.",
            "Unable to connect to QuickBooks, HRESULT = -2147220472 (80040408) \r\n\r\nBad "
            "ticket." },
    };
    for (const Case &c : cases) {
        test::QbPeer peer;
        test::ScriptedResponder responder;
        responder.answerMessage(ui::vbOK);
        peer.failNextCall(c.failing, c.hresult, c.description);
        EXPECT_FALSE(OpenQbSession());
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.messages()[0].prompt, c.message);
        EXPECT_EQ(responder.messages()[0].style, ui::vbOKOnly);
        EXPECT_EQ(responder.messages()[0].title, ui::applicationTitle());
        EXPECT_EQ(gQbRequestProcessor, nullptr);
        // Whichever call fails, the last call is CloseConnection, even when OpenConnection itself
        // failed.
        EXPECT_EQ(callsOf(peer).last(), PeerCall::CloseConnection);
    }
}

TEST(QbSession, WithoutAnInstalledProcessorTheUserIsTold)
{
    // No QbPeer exists here, so opening fails with the generic connect text.
    test::ScriptedResponder responder;
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(OpenQbSession());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastPrompt().startsWith(
        "Unable to connect to QuickBooks, HRESULT = -2147221164 (80040154) "));
    EXPECT_EQ(gQbRequestProcessor, nullptr);
}

TEST(QbSession, NoSessionMeansEmptyAnswersAndNothingToClose)
{
    // Without a session, country and company file are empty and the version query fails.
    CloseQbSession();
    EXPECT_EQ(QbCountry(), "");
    EXPECT_EQ(QbCompanyFile(), "");
    EXPECT_FALSE(HostQbXmlVersion(nullptr, QString()).ok());
}

TEST(QbSession, CountryAndCompanyFileOfTheSession)
{
    struct Case
    {
        QStringList versions;
        QString country;
    };
    // A version list holding CA2.0 reads as Canadian, while one holding only CA2.0A reads as US.
    for (const Case &c : QList<Case> { { { "1.0", "CA2.0", "2.0" }, "Canadian" },
             { { "1.0", "1.1", "2.0" }, "US" }, { { "CA2.0A" }, "US" } }) {
        test::QbPeer peer;
        peer.setVersions(c.versions);
        peer.setCompanyFile("C:\\Books\\Shop.QBW");
        ASSERT_TRUE(OpenQbSession());
        EXPECT_EQ(QbCountry(), c.country);
        EXPECT_EQ(QbCompanyFile(), "C:\\Books\\Shop.QBW");
    }
}

TEST(QbSession, ARejectedRequestShowsTheDescriptionAndKeepsTheResponse)
{
    test::QbPeer peer;
    test::ScriptedResponder responder;
    ASSERT_TRUE(OpenQbSession());
    peer.failNextCall(
        PeerCall::Request, qint32(0x80040400u), "QuickBooks found an error when parsing.");
    responder.answerMessage(ui::vbOK);
    QString response = "unchanged";
    // A rejected request shows the peer's description alone and leaves the caller's response
    // unchanged.
    EXPECT_FALSE(ProcessQbRequest("<QBXML/>", response));
    EXPECT_EQ(response, "unchanged");
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastPrompt(), "QuickBooks found an error when parsing.");
    EXPECT_EQ(responder.messages()[0].style, ui::vbOKOnly);
}

TEST(QbSession, FailuresWhileClosingStillEndTheSession)
{
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    peer.failNextCall(PeerCall::EndSession, qint32(0x80040410u), "QuickBooks is gone.");
    peer.failNextCall(PeerCall::CloseConnection, qint32(0x80040410u), "QuickBooks is gone.");
    // Both closing calls fail, yet the processor and the ticket are still cleared.
    CloseQbSession();
    EXPECT_EQ(gQbRequestProcessor, nullptr);
    EXPECT_EQ(gQbTicket, "");
}
