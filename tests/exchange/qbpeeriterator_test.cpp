// The peer gives a query's answer in pieces as QuickBooks does: MaxReturned,
// iterators from qbXML 5.0 on, and the date filters of the qbXML definitions.
#include "exchange/modquickbooks.h"
#include "exchange/processor/qbxmlenvelope.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;

namespace {

// Fixture holding five vendors and four invoices in the peer's company, with a QuickBooks session
// open; the tests send requests through ask and read the returned records with ids.
class QbPeerPieces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared first so the lists hold exactly these nine records, which the expected ids and
        // remaining counts below rely on.
        peer.company().clear();
        // Vendor i gets ListID V-i and is modified on 2026-01-0i at 10:00, e.g. V-3 on 2026-01-03;
        // the fixed 0 before the day keeps this valid only for i up to 9.
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(peer.company().addRecord(
                QStringLiteral("<VendorRet><ListID>V-%1</ListID><TimeModified>2026-01-0%1T10:00:00</TimeModified>"
                               "<Name>Vendor %1</Name><IsActive>true</IsActive></VendorRet>")
                    .arg(i)));
        // Invoice i gets TxnID T-i, is modified on 2026-03-0i at 08:30 and dated 2026-02-0i, so
        // the modified and transaction dates fall in different months and each filter selects on
        // its own field.
        for (int i = 1; i <= 4; ++i)
            ASSERT_TRUE(peer.company().addRecord(
                QStringLiteral("<InvoiceRet><TxnID>T-%1</TxnID><TimeModified>2026-03-0%1T08:30:00</TimeModified>"
                               "<TxnDate>2026-02-0%1</TxnDate><RefNumber>%1</RefNumber></InvoiceRet>")
                    .arg(i)));
        // Opened after the records are added; a failed ASSERT here stops the test before its body
        // runs.
        ASSERT_TRUE(OpenQbSession());
    }
    void TearDown() override { CloseQbSession(); }

    // One query element with its attributes and children ("MaxReturned=2"),
    // sent as qbXML `version`; the response element, null when refused.
    QDomElement ask(const QString &version, const QString &element, const QList<std::pair<QString, QString>> &attributes,
        const QStringList &children)
    {
        qb::QbXmlEnvelope envelope(element, QStringLiteral("continueOnError"));
        for (const auto &[name, value] : attributes)
            envelope.request().setAttribute(name, value);
        for (const QString &child : children) {
            // For "A/B=v" the part before the first '=' is split at '/' into the path {A, B}, and
            // section(u'=', 1) keeps everything after that '=' as the text, so a value may itself
            // hold '='.
            const QStringList path = child.section(u'=', 0, 0).split(u'/');
            QDomElement parent = envelope.request();
            // Each path step but the last is an element, reused when the parent already has one of
            // that name, so two children under ModifiedDateRangeFilter land in one filter element.
            for (qsizetype i = 0; i + 1 < path.size(); ++i) {
                QDomElement existing = parent.firstChildElement(path[i]);
                parent = existing.isNull() ? envelope.appendElement(parent, path[i]) : existing;
            }
            envelope.appendText(parent, path.last(), child.section(u'=', 1));
        }
        QString response;
        // A refused request yields a null element; the tests read the reason from
        // peer.lastRefusal().
        if (!ProcessQbRequest(QbXmlProlog(version, envelope.body()), response))
            return {};
        // Parsed into the member document, whose content each call replaces.
        document.setContent(response);
        // The first child of QBXMLMsgsRs is the response to the single request the envelope
        // carries.
        return document.documentElement().firstChildElement("QBXMLMsgsRs").firstChildElement();
    }
    // Texts of the `id` child of each `ret` child, in document order; a null answer has no
    // children and yields an empty list.
    static QStringList ids(const QDomElement &answer, const QString &ret, const QString &id)
    {
        QStringList found;
        for (QDomElement record = answer.firstChildElement(ret); !record.isNull();
             record = record.nextSiblingElement(ret))
            found << record.firstChildElement(id).text();
        return found;
    }

    test::QbPeer peer;
    // Answers and records the messages shown during a request; the version test counts them.
    test::ScriptedResponder responder;
    QDomDocument document;
};

} // namespace

// Five vendors in pieces of two: 2, 2 and 1 records, with 3, 1 and 0 left after each piece; all
// three calls reuse the iteratorID from the Start answer.
TEST_F(QbPeerPieces, AnIteratorGivesMaxReturnedAPieceAndTellsWhatIsLeft)
{
    QDomElement answer = ask("13.0", "VendorQueryRq", { { "iterator", "Start" } }, { "MaxReturned=2" });
    ASSERT_FALSE(answer.isNull()) << peer.lastRefusal().toStdString();
    EXPECT_EQ(ids(answer, "VendorRet", "ListID"), (QStringList { "V-1", "V-2" }));
    EXPECT_EQ(answer.attribute("iteratorRemainingCount"), "3");
    const QString id = answer.attribute("iteratorID");
    EXPECT_FALSE(id.isEmpty());
    answer = ask("13.0", "VendorQueryRq", { { "iterator", "Continue" }, { "iteratorID", id } }, { "MaxReturned=2" });
    EXPECT_EQ(ids(answer, "VendorRet", "ListID"), (QStringList { "V-3", "V-4" }));
    EXPECT_EQ(answer.attribute("iteratorRemainingCount"), "1");
    answer = ask("13.0", "VendorQueryRq", { { "iterator", "Continue" }, { "iteratorID", id } }, { "MaxReturned=2" });
    EXPECT_EQ(ids(answer, "VendorRet", "ListID"), (QStringList { "V-5" }));
    EXPECT_EQ(answer.attribute("iteratorRemainingCount"), "0");
    // A finished iterator is gone.
    answer = ask("13.0", "VendorQueryRq", { { "iterator", "Continue" }, { "iteratorID", id } }, { "MaxReturned=2" });
    // Continuing once the count reached 0 gives an error status on the answer element rather than
    // a refused request, so the answer is not null.
    EXPECT_EQ(answer.attribute("statusCode"), "3391");
    EXPECT_EQ(answer.attribute("statusSeverity"), "Error");
    EXPECT_EQ(answer.attribute("statusMessage"), QString("The iteratorID \"%1\" is not valid.").arg(id));

    // Nothing to find: status 1, nothing left.
    answer = ask("13.0", "InvoiceQueryRq", { { "iterator", "Start" } },
        { "MaxReturned=2", "TxnDateRangeFilter/FromTxnDate=2030-01-01" });
    // Every invoice is dated in February 2026, so none is on or after 2030-01-01; the answer still
    // carries a remaining count of 0.
    EXPECT_EQ(answer.attribute("statusCode"), "1");
    EXPECT_EQ(answer.attribute("iteratorRemainingCount"), "0");
}

// Each case sends MaxReturned=1 and says whether the request is refused outright: an iterator
// before qbXML 5.0, on ShipMethodQueryRq, with a value other than Start or Continue, or Continue
// without an iteratorID; a query without an iterator is read even at 2.0.
TEST_F(QbPeerPieces, IteratorsCameWithQbXml5ForTheLongListsAndTransactions)
{
    struct Case
    {
        const char *version;
        const char *element;
        QList<std::pair<QString, QString>> attributes;
        bool refused;
    };
    const QList<Case> cases {
        { "4.1", "InvoiceQueryRq", { { "iterator", "Start" } }, true },
        { "5.0", "InvoiceQueryRq", { { "iterator", "Start" } }, false },
        { "5.0", "ItemQueryRq", { { "iterator", "Start" } }, false },
        { "13.0", "ShipMethodQueryRq", { { "iterator", "Start" } }, true },
        { "13.0", "VendorQueryRq", { { "iterator", "Begin" } }, true },
        { "13.0", "VendorQueryRq", { { "iterator", "Continue" } }, true }, // without its id
        { "2.0", "VendorQueryRq", {}, false },
    };
    // Each refusal shows a message; answering it with OK lets the loop go on, and the count of
    // four after the loop matches the four refused cases.
    responder.setDefaultMessageAnswer(ui::vbOK);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.element);
        const QDomElement answer = ask(c.version, c.element, c.attributes, { "MaxReturned=1" });
        // Both checks together tie a null answer to a recorded refusal, and an accepted request to
        // an empty refusal text.
        EXPECT_EQ(answer.isNull(), c.refused) << peer.lastRefusal().toStdString();
        EXPECT_EQ(peer.lastRefusal().isEmpty(), !c.refused);
    }
    // A refused request is a parse error of the processor, shown as such.
    EXPECT_EQ(responder.messages().size(), 4);
}

// From bounds are inclusive: V-2, modified exactly 2026-01-02T10:00:00, is in,
// ToModifiedDate=2026-01-04 still takes V-4 at 10:00 that day, and FromModifiedDate=2026-03-02
// starts at midnight, so T-2 at 08:30 counts.
TEST_F(QbPeerPieces, MaxReturnedAndTheDateFiltersNarrowAQuery)
{
    // Without an iterator MaxReturned simply cuts the list: the first three of five.
    EXPECT_EQ(ids(ask("2.0", "VendorQueryRq", {}, { "MaxReturned=3" }), "VendorRet", "ListID"),
        (QStringList { "V-1", "V-2", "V-3" }));
    // A list query's own FromModifiedDate and ToModifiedDate; a date alone ends with its day.
    EXPECT_EQ(ids(ask("2.0", "VendorQueryRq", {},
                      { "FromModifiedDate=2026-01-02T10:00:00", "ToModifiedDate=2026-01-04" }),
                  "VendorRet", "ListID"),
        (QStringList { "V-2", "V-3", "V-4" }));
    // A transaction query's ModifiedDateRangeFilter and TxnDateRangeFilter.
    EXPECT_EQ(ids(ask("2.0", "InvoiceQueryRq", {},
                      { "ModifiedDateRangeFilter/FromModifiedDate=2026-03-02",
                          "ModifiedDateRangeFilter/ToModifiedDate=2026-03-03T08:30:00" }),
                  "InvoiceRet", "TxnID"),
        (QStringList { "T-2", "T-3" }));
    // TxnDate from 2026-02-02 to 2026-02-04 matches T-2, T-3 and T-4; MaxReturned=1 keeps only the
    // first.
    EXPECT_EQ(ids(ask("2.0", "InvoiceQueryRq", {},
                      { "MaxReturned=1", "TxnDateRangeFilter/FromTxnDate=2026-02-02",
                          "TxnDateRangeFilter/ToTxnDate=2026-02-04" }),
                  "InvoiceRet", "TxnID"),
        (QStringList { "T-2" }));
    // None of the four queries was refused.
    EXPECT_EQ(peer.lastRefusal(), "");
}
