/*
 * Tests for HostQbXmlVersion. In each test, a test::QbPeer stands in for the processor.
 * OpenQbSession then fills gQbRequestProcessor and gQbTicket, and the result of HostQbXmlVersion
 * is checked. The tests cover which version is chosen from the peer's list, the exact host query
 * that is sent, how a processor error reaches the caller, and what an answer that is not XML
 * gives.
 */
#include "exchange/modquickbooks.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;

TEST(HostQbXmlVersion, PicksTheHighestNumericVersionAsWritten)
{
    struct Case
    {
        QStringList versions;
        QString expected;
    };
    // A list with no plain numeric version above zero (only country-prefixed, empty, or just "0")
    // gives an empty string rather than an error.
    const QList<Case> cases {
        { { "1.0", "1.1", "2.0" }, "2.0" },
        { { "2.0", "2.00" }, "2.0" }, // equal values keep the earlier text
        { { "2.00", "2.0" }, "2.00" },
        { { "3.0", "10.0" }, "10.0" }, // by value, not by text
        { { "CA2.0", "1.1" }, "1.1" }, // a country-prefixed version never wins
        { { "CA2.0" }, "" },
        { {}, "" },
        { { "0" }, "" },
    };
    for (const Case &c : cases) {
        // A fresh peer per case, given its versions before the session opens, so no case sees
        // another's list.
        test::QbPeer peer;
        peer.setVersions(c.versions);
        ASSERT_TRUE(OpenQbSession());
        const qb::ProcessorResult<QString> version
            = HostQbXmlVersion(gQbRequestProcessor.get(), gQbTicket);
        ASSERT_TRUE(version.ok());
        EXPECT_EQ(version.value, c.expected) << c.versions.join(',').toStdString();
    }
}

TEST(HostQbXmlVersion, AsksWithAQbXml10HostQueryThatStopsOnError)
{
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    ASSERT_TRUE(HostQbXmlVersion(gQbRequestProcessor.get(), gQbTicket).ok());
    // The last request is the host query; its prolog is matched as exact text, since a parse would
    // drop the DOCTYPE.
    const QString request = peer.requests().last().text;
    EXPECT_TRUE(request.startsWith(
        "<?xml version=\"1.0\" ?><!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' "
        "'http://developer.intuit.com'><QBXML>"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(request));
    const QDomElement messages = document.documentElement().firstChildElement("QBXMLMsgsRq");
    EXPECT_EQ(messages.attribute("onError"), "stopOnError");
    EXPECT_EQ(messages.firstChildElement().tagName(), "HostQueryRq");
    // An empty HostQueryRq asks for nothing beyond the default host answer.
    EXPECT_FALSE(messages.firstChildElement().hasChildNodes());
}

TEST(HostQbXmlVersion, AProcessorErrorReachesTheCallerUnshown)
{
    test::QbPeer peer;
    test::ScriptedResponder responder; // no answers: any box would fail the test
    ASSERT_TRUE(OpenQbSession());
    // The next Request call fails with this HRESULT; the responder has no answers, so the error
    // must come back without any message box.
    peer.failNextCall(test::PeerCall::Request, qint32(0x80040410u), "QuickBooks stopped.");
    const qb::ProcessorResult<QString> version
        = HostQbXmlVersion(gQbRequestProcessor.get(), gQbTicket);
    ASSERT_FALSE(version.ok());
    EXPECT_EQ(version.error->hresult, qint32(0x80040410u));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST(HostQbXmlVersion, AnAnswerThatIsNotXmlGivesNoVersion)
{
    test::QbPeer peer;
    ASSERT_TRUE(OpenQbSession());
    // A processor whose request answer is cut-off XML; the other calls return empty or success so
    // only the parse is tested.
    struct BrokenPeer : qb::RequestProcessor
    {
        qb::ProcessorStatus openConnection(const QString &, const QString &) override
        {
            return std::nullopt;
        }
        qb::ProcessorResult<QString> beginSession(const QString &, int) override
        {
            return { "t", std::nullopt };
        }
        qb::ProcessorResult<QString> processRequest(const QString &, const QString &) override
        {
            return { "<QBXML><HostQueryRs>", std::nullopt };
        }
        qb::ProcessorStatus endSession(const QString &) override { return std::nullopt; }
        qb::ProcessorStatus closeConnection() override { return std::nullopt; }
        qb::ProcessorResult<QString> companyFileName(const QString &) override { return {}; }
        qb::ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &) override
        {
            return {};
        }
    } broken;
    // Called directly with ticket "t", bypassing the session globals: malformed XML still counts
    // as ok(), with an empty value.
    const qb::ProcessorResult<QString> version = HostQbXmlVersion(&broken, "t");
    ASSERT_TRUE(version.ok());
    EXPECT_EQ(version.value, "");
}
