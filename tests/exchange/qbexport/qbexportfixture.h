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
    explicit QbExportTest(Views views = Views::Without)
        : CompanyDatabaseTest(views)
    {
    }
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

    // Inserts a row of column values and returns its key.
    std::int32_t insert(const QString &table, const QString &keyColumn,
        const QList<std::pair<QString, Value>> &columns)
    {
        QStringList names;
        QStringList marks;
        QList<Value> values;
        for (const auto &[name, value] : columns) {
            names << name;
            marks << "?";
            values << value;
        }
        run(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")),
            values);
        return std::int32_t(
            scalar(QString("SELECT MAX(%1) FROM %2").arg(keyColumn, table)).toInteger());
    }
    QString listId(const QString &table, const QString &keyColumn, std::int32_t key)
    {
        return scalar(QString("SELECT ListID FROM %1 WHERE %2 = ?").arg(table, keyColumn), { int(key) })
            .toText();
    }

    ManualClock clock;
    ScriptedResponder responder;
    QbPeer peer;
};

} // namespace tiz::test
