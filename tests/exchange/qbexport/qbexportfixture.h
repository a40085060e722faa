#pragma once

#include "exchange/modquickbooks.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <QStringList>
#include <gtest/gtest.h>

namespace tiz::test {

// The request element of a request text, read by the peer's own parser.
struct SentRequest
{
    QDomDocument document;
    QDomElement messages; // QBXMLMsgsRq
    QDomElement request; // XxxAddRq
    QDomElement entity; // its first child (XxxAdd)

    explicit SentRequest(const QString &text)
    {
        document.setContent(text);
        messages = document.documentElement().firstChildElement("QBXMLMsgsRq");
        request = messages.firstChildElement();
        entity = request.firstChildElement();
    }
    // "Name=Cash" for each child of an element, in order; an aggregate shows
    // its own children in braces.
    static QStringList children(const QDomElement &element)
    {
        QStringList shown;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            shown << (child.firstChildElement().isNull()
                    ? child.tagName() + u'=' + child.text()
                    : child.tagName() + u'{' + children(child).join(u',') + u'}');
        return shown;
    }
};

// A company database on the engine of the run, the qbXML peer with its small
// company, an open session and a clock at 2026-01-15 10:00.
class QbExportTest : public CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(modQuickBooks::OpenQbSession());
    }
    void TearDown() override { modQuickBooks::CloseQbSession(); }

    // The last request other than a version query.
    SentRequest lastSent() const
    {
        const QList<PeerRequest> sent = peer.dataRequests();
        return SentRequest(sent.isEmpty() ? QString() : sent.last().text);
    }
    int sentCount() const { return int(peer.dataRequests().size()); }

    ManualClock clock;
    ScriptedResponder responder;
    QbPeer peer;
};

} // namespace tiz::test
