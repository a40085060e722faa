// Invoices kept as QuickBooks holds them: a company read from QuickBooks and
// exported with no change here sends nothing and leaves QuickBooks' copy as
// it was; each change made here reaches QuickBooks alone, once; an add names
// its groups by their group items, and a group without one goes as lines of
// their own; a group component added in QuickBooks stays there.
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbexportfixture.h"

#include <QRegularExpression>
#include <QTextStream>
#include <functional>

using namespace tiz;

namespace {

// A description longer than the line's column (250) holds.
const QString kLongDescription = QStringLiteral("Delivery charge, ") + QString(301, u'x');

// An invoice QuickBooks holds without a number.
const QString kUnnumbered = QStringLiteral(
    "<InvoiceRet><TxnID>120-1</TxnID><EditSequence>5120</EditSequence><TxnNumber>3</TxnNumber>"
    "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
    "<TxnDate>2005-08-01</TxnDate><IsPending>false</IsPending><Memo>Counter sale</Memo>"
    "<InvoiceLineRet><TxnLineID>121-1</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName>"
    "</ItemRef><Desc>Installation labour</Desc><Quantity>1</Quantity><Rate>45.00</Rate><Amount>45.00</Amount>"
    "</InvoiceLineRet></InvoiceRet>");

// The stored element as text, byte for byte.
QString textOf(const QDomElement &element)
{
    QString text;
    QTextStream stream(&text);
    element.save(stream, -1);
    return text;
}

// The invoice as text without what every modification renews.
QString shown(const QDomElement &invoice)
{
    QDomElement copy = invoice.cloneNode(true).toElement();
    for (const char *renewed : { "EditSequence", "TimeModified" })
        copy.removeChild(copy.firstChildElement(QLatin1String(renewed)));
    return textOf(copy);
}

// The line (or group) of an invoice with that TxnLineID, at any depth.
QDomElement lineOf(const QDomElement &invoice, const QString &id)
{
    const QDomNodeList ids = invoice.elementsByTagName(QStringLiteral("TxnLineID"));
    for (int i = 0; i < ids.size(); ++i)
        if (ids.item(i).toElement().text() == id)
            return ids.item(i).parentNode().toElement();
    return {};
}

void setText(QDomElement parent, const QString &name, const QString &text)
{
    QDomElement element = parent.firstChildElement(name);
    element.replaceChild(element.ownerDocument().createTextNode(text), element.firstChild());
}

class ExchangedInvoices : public test::QbExportTest
{
public:
    // For the table of changes below.
    using test::QbExportTest::insert;
    using test::QbExportTest::run;
    using test::QbExportTest::scalar;
    std::int32_t productKey(const QString &listId)
    {
        return std::int32_t(scalar("SELECT ProductKey FROM Product WHERE ListID = ?", { listId }).toInteger());
    }

protected:
    ExchangedInvoices()
        : QbExportTest(Views::With)
    {
    }
    void SetUp() override
    {
        QbExportTest::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(ui::vbOK);
        run("DELETE FROM InvoiceDetail");
        run("DELETE FROM Invoice");
        // The peer's company: two invoices with addresses, terms, ship method,
        // memo, message, tax code, a group, sub-items and a percent line, one
        // description longer than ours, and an invoice without a number.
        QString records = test::QbPeerCompany::starterRecords();
        const QString shortDelivery = QStringLiteral("<Desc>Delivery charge</Desc><Amount>0.00</Amount>");
        ASSERT_EQ(records.count(shortDelivery), 1);
        records.replace(shortDelivery, "<Desc>" + kLongDescription + "</Desc><Amount>0.00</Amount>");
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(records + kUnnumbered));
        qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
        modQuickBooks::ReleaseQbCollections();
        ASSERT_EQ(column("SELECT InvNomer FROM Invoice ORDER BY InvNomer"),
            QStringList({ "0000001", "1001", "1002" }));
    }
    void TearDown() override
    {
        QbExportTest::TearDown();
        modQuickBooks::ReleaseQbCollections();
    }
    qb::ExportOutcome exportInvoices()
    {
        modQuickBooks::ReleaseQbCollections();
        reportText.clear();
        qb::QbExportRun exportRun(db(), QStringLiteral("Invoice"), {});
        exportRun.setReport([this](const QString &text) { reportText += text; });
        return exportRun.run();
    }
    QList<test::SentRequest> invoiceRequestsSince(int sent) const
    {
        QList<test::SentRequest> found;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            test::SentRequest request(requests[i].text);
            if (request.request.tagName().startsWith(u"Invoice") && !request.request.tagName().contains(u"Query"))
                found.append(std::move(request));
        }
        return found;
    }
    // Every invoice QuickBooks holds, byte for byte.
    QStringList heldInvoices()
    {
        QStringList texts;
        for (const QDomElement &invoice : peer.company().records("InvoiceRet"))
            texts << textOf(invoice);
        return texts;
    }
    QDomElement held(const QString &txnId) { return peer.company().find(QStringLiteral("InvoiceRet"), txnId); }
    // Exports again with no change: no invoice goes.
    void expectNothingSentAgain()
    {
        const int sent = sentCount();
        const qb::ExportOutcome again = exportInvoices();
        EXPECT_EQ(again.summary, "Updated 0   Added 0 invoices");
        const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
        EXPECT_TRUE(requests.isEmpty()) << (requests.isEmpty() ? std::string()
                                                                : requests[0].document.toString().toStdString());
    }

    QString reportText;
};

TEST_F(ExchangedInvoices, AnUnchangedCompanySendsNothingAndQuickBooksKeepsItByteForByte)
{
    const QStringList before = heldInvoices();
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    EXPECT_TRUE(requests.isEmpty()) << (requests.isEmpty() ? std::string() : requests[0].document.toString().toStdString());
    EXPECT_EQ(heldInvoices(), before);
}

// One change made here at a time: QuickBooks' copy afterwards is the copy
// before with that change alone, and the next export sends nothing.
struct Change
{
    const char *name;
    const char *txnId;
    std::function<void(ExchangedInvoices &)> make;
    // Applies the change to QuickBooks' copy of before.
    std::function<void(ExchangedInvoices &, QDomElement &)> expected;
};

class OneChange : public ExchangedInvoices, public ::testing::WithParamInterface<int>
{
protected:
    static const QList<Change> &changes();
};

const QList<Change> &OneChange::changes()
{
    static const QList<Change> table {
        { "quantity", "100-1", [](ExchangedInvoices &t) { t.run("UPDATE InvoiceDetail SET Quantity = 5 WHERE TxnLineID = '101-1'"); },
            [](ExchangedInvoices &, QDomElement &invoice) { setText(lineOf(invoice, "101-1"), "Quantity", "5"); } },
        { "line added", "100-1",
            [](ExchangedInvoices &t) {
                t.insert("InvoiceDetail", "InvDetKey",
                    { { "InvNomer", "1001" }, { "ProductKey", int(t.productKey("50001-1")) }, { "ProductCode", "Gift Wrap" },
                        { "Description", "Gift wrapping" }, { "Quantity", 2 }, { "UnitPrice", 3.5 } });
            },
            [](ExchangedInvoices &t, QDomElement &invoice) {
                // The line keeps the TxnLineID QuickBooks gave it.
                const QString id = t.scalar("SELECT TxnLineID FROM InvoiceDetail WHERE Description = 'Gift wrapping'").toText();
                EXPECT_FALSE(id.isEmpty());
                QDomDocument line;
                line.setContent("<InvoiceLineRet><TxnLineID>" + id + "</TxnLineID><ItemRef><ListID>50001-1</ListID>"
                    "<FullName>Gift Wrap</FullName></ItemRef><Desc>Gift wrapping</Desc><Quantity>2</Quantity>"
                    "<Rate>3.5</Rate></InvoiceLineRet>");
                invoice.appendChild(invoice.ownerDocument().importNode(line.documentElement(), true));
            } },
        { "line deleted", "110-1", [](ExchangedInvoices &t) { t.run("DELETE FROM InvoiceDetail WHERE TxnLineID = '112-1'"); },
            [](ExchangedInvoices &, QDomElement &invoice) { invoice.removeChild(lineOf(invoice, "112-1")); } },
        { "group member changed", "100-1",
            [](ExchangedInvoices &t) { t.run("UPDATE InvoiceDetail SET Quantity = 3 WHERE TxnLineID = '104-1'"); },
            [](ExchangedInvoices &, QDomElement &invoice) { setText(lineOf(invoice, "104-1"), "Quantity", "3"); } },
        { "memo", "100-1", [](ExchangedInvoices &t) { t.run("UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1001'"); },
            [](ExchangedInvoices &, QDomElement &invoice) { setText(invoice, "Memo", "Second order"); } },
    };
    return table;
}

TEST_P(OneChange, ReachesQuickBooksAloneAndOnce)
{
    const Change &change = changes()[GetParam()];
    SCOPED_TRACE(change.name);
    const QStringList before = heldInvoices();
    QDomDocument expectedDocument;
    expectedDocument.setContent(textOf(held(change.txnId)));
    QDomElement expected = expectedDocument.documentElement();

    change.make(*this);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    // Nothing but the change: no address, reference or memo it did not change.
    const QStringList children = test::SentRequest::children(requests[0].entity);
    for (const QString &child : children)
        EXPECT_FALSE(child.contains(QRegularExpression("^(BillAddress|ShipAddress|TermsRef|ShipMethodRef|CustomerMsgRef|"
                                                       "CustomerSalesTaxCodeRef|RefNumber|TxnDate|CustomerRef)")))
            << child.toStdString();

    change.expected(*this, expected);
    // QuickBooks computes the invoice's amounts and totals afresh.
    peer.company().recomputeInvoice(expected);
    EXPECT_EQ(shown(held(change.txnId)).toStdString(), shown(expected).toStdString());
    // The other invoices are as they were.
    const QStringList after = heldInvoices();
    for (const QString &invoice : before) {
        if (!invoice.contains(QStringLiteral("<TxnID>%1</TxnID>").arg(change.txnId))) {
            EXPECT_TRUE(after.contains(invoice)) << invoice.left(80).toStdString();
        }
    }

    expectNothingSentAgain();
}

INSTANTIATE_TEST_SUITE_P(Changes, OneChange, ::testing::Range(0, 5));

TEST_F(ExchangedInvoices, TheMemoChangeCarriesTheMemoAndEveryLineByItsId)
{
    run("UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1001'");
    const int sent = sentCount();
    exportInvoices();
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(test::SentRequest::children(requests[0].entity),
        QStringList({ "TxnID=100-1", "EditSequence=5100", "Memo=Second order", "InvoiceLineMod{TxnLineID=101-1}",
            "InvoiceLineGroupMod{TxnLineID=102-1}", "InvoiceLineMod{TxnLineID=105-1}" }));
    EXPECT_EQ(lineOf(held("100-1"), "105-1").firstChildElement("Desc").text(), kLongDescription)
        << "the description our column cut stays whole in QuickBooks";
}

// An invoice read before copies were kept is measured against QuickBooks'
// own: what the import did not store, a cut description and a number made
// up here are no change; a line deleted here is.
TEST_F(ExchangedInvoices, AnInvoiceReadBeforeCopiesWereKeptSendsOnlyWhatChangedHere)
{
    run("UPDATE Invoice SET QbCopy = NULL");
    const QStringList before = heldInvoices();
    int sent = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty());
    EXPECT_EQ(heldInvoices(), before);

    run("DELETE FROM InvoiceDetail WHERE TxnLineID = '112-1'");
    sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    ASSERT_EQ(invoiceRequestsSince(sent).size(), 1);
    EXPECT_TRUE(lineOf(held("110-1"), "112-1").isNull()) << "the line deleted here is gone in QuickBooks";
    EXPECT_FALSE(lineOf(held("110-1"), "111-1").isNull());
    expectNothingSentAgain();
}

// What QuickBooks deleted since the last exchange is a change made there:
// an export leaves it out, with nothing changed here or beside a change
// made here, and the next export sends nothing. A line changed here since
// goes again, with the change.
struct DeletedInQuickBooks
{
    const char *name;
    const char *deleted; // the TxnLineID QuickBooks deleted from invoice 100-1
    const char *localChange; // SQL
    QStringList lines; // the modification's lines ("" for none sent)
    QStringList ids; // QuickBooks' line ids afterwards, groups' components included
};

void PrintTo(const DeletedInQuickBooks &change, std::ostream *out)
{
    *out << change.name;
}

class DeletedThere : public ExchangedInvoices, public ::testing::WithParamInterface<DeletedInQuickBooks>
{
protected:
    QStringList heldIds()
    {
        QStringList ids;
        const QDomNodeList found = held("100-1").elementsByTagName("TxnLineID");
        for (int i = 0; i < found.size(); ++i)
            ids << found.item(i).toElement().text();
        return ids;
    }
};

TEST_P(DeletedThere, StaysDeleted)
{
    const DeletedInQuickBooks &change = GetParam();
    SCOPED_TRACE(change.name);
    QDomElement line = lineOf(held("100-1"), QString::fromLatin1(change.deleted));
    line.parentNode().removeChild(line);
    expectNothingSentAgain();

    run(QString::fromLatin1(change.localChange));
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    QStringList lines;
    for (const QString &child : test::SentRequest::children(requests[0].entity))
        if (child.startsWith("InvoiceLine"))
            lines << child;
    EXPECT_EQ(lines, change.lines);
    const QStringList idsBefore { "101-1", "102-1", "103-1", "104-1", "105-1" };
    QStringList ids = heldIds();
    for (QString &id : ids)
        if (!idsBefore.contains(id))
            id = "new";
    EXPECT_EQ(ids, change.ids);
    expectNothingSentAgain();
}

INSTANTIATE_TEST_SUITE_P(Changes, DeletedThere,
    ::testing::Values(
        DeletedInQuickBooks { "a line, beside a memo changed here", "105-1",
            "UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1001'",
            { "InvoiceLineMod{TxnLineID=101-1}", "InvoiceLineGroupMod{TxnLineID=102-1}" },
            { "101-1", "102-1", "103-1", "104-1" } },
        DeletedInQuickBooks { "a component, beside another changed here", "103-1",
            "UPDATE InvoiceDetail SET Quantity = 3 WHERE TxnLineID = '104-1'",
            { "InvoiceLineMod{TxnLineID=101-1}",
                "InvoiceLineGroupMod{TxnLineID=102-1,InvoiceLineMod{TxnLineID=104-1,Quantity=3}}",
                "InvoiceLineMod{TxnLineID=105-1}" },
            { "101-1", "102-1", "104-1", "105-1" } },
        DeletedInQuickBooks { "a group, beside a memo changed here", "102-1",
            "UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1001'",
            { "InvoiceLineMod{TxnLineID=101-1}", "InvoiceLineMod{TxnLineID=105-1}" }, { "101-1", "105-1" } },
        DeletedInQuickBooks { "a line changed here since", "101-1",
            "UPDATE InvoiceDetail SET Quantity = 7 WHERE TxnLineID = '101-1'",
            { "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50011-1},Desc=Claw hammer, 16 oz,Quantity=7,Rate=15}",
                "InvoiceLineGroupMod{TxnLineID=102-1}", "InvoiceLineMod{TxnLineID=105-1}" },
            { "new", "102-1", "103-1", "104-1", "105-1" } }));

// A line QuickBooks deleted, left out of a modification sent for another
// change here, goes again when it changes here later.
TEST_F(ExchangedInvoices, ALineDeletedInQuickBooksGoesAgainWhenItChangesHereLater)
{
    QDomElement line = lineOf(held("100-1"), "105-1");
    line.parentNode().removeChild(line);
    run("UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1001'");
    exportInvoices();
    ASSERT_TRUE(lineOf(held("100-1"), "105-1").isNull());
    expectNothingSentAgain();

    run("UPDATE InvoiceDetail SET Quantity = 2 WHERE TxnLineID = '105-1'");
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(test::SentRequest::children(requests[0].entity).last().startsWith(
        "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50002-1},Desc=Delivery charge, xxx"));
    const QDomElement delivery = held("100-1").lastChildElement("InvoiceLineRet");
    EXPECT_EQ(delivery.firstChildElement("Quantity").text(), "2");
    EXPECT_EQ(scalar("SELECT TxnLineID FROM InvoiceDetail WHERE Description LIKE 'Delivery%'").toText(),
        delivery.firstChildElement("TxnLineID").text());
    expectNothingSentAgain();
}

// A local invoice with a line and a group of the group item's components.
class AddedGroup : public ExchangedInvoices
{
protected:
    void addInvoice(double installationQuantity)
    {
        const auto customer = scalar("SELECT CustomerKey FROM Customer WHERE ListID = '10000-1'");
        insert("Invoice", "InvKey",
            { { "InvNomer", "7001" }, { "Customer", customer }, { "Date", QDate(2026, 1, 10) }, { "TxnType", 0 } });
        addGroup("7001", installationQuantity, true);
    }
    // The group's rows (after a line of their own, when asked) at the end of the invoice's lines.
    void addGroup(const QString &number, double installationQuantity, bool withLine, bool withGroupItem = true)
    {
        const auto line = [&](const char *listId, const char *code, const char *description, double quantity,
                              double rate, int itemType) {
            insert("InvoiceDetail", "InvDetKey",
                { { "InvNomer", number }, { "ProductKey", listId ? Value(int(productKey(listId))) : Value(0) },
                    { "ProductCode", code }, { "Description", description }, { "Quantity", quantity },
                    { "UnitPrice", rate }, { "ItemType", itemType } });
        };
        if (withLine)
            line("50011-1", "Hammer", "Claw hammer, 16 oz", 2, 15, 2);
        if (withGroupItem)
            line("50040-1", "Starter Set", "", 1, 0, 7);
        else
            line(nullptr, "", "Tools picked here", 1, 0, 7);
        const auto described = [this](const char *description) { return componentDescriptions ? description : ""; };
        line("50011-1", "Hammer", described("Claw hammer, 16 oz"), 1, 15, 2);
        line("50012-1", "Saw", described("Hand saw"), 1, 22, 2);
        line("50000-1", "Installation", described("Installation labour"), installationQuantity, 45, 1);
        line(nullptr, "", "Starter set with installation", 1, 37 + 45 * installationQuantity, 77);
    }
    // Whether the group's component rows carry their descriptions.
    bool componentDescriptions = true;
    QStringList localIds()
    {
        return column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '7001' ORDER BY InvDetKey");
    }
    QString addedTxnId() { return scalar("SELECT TxnID FROM Invoice WHERE InvNomer = '7001'").toText(); }
    // The components of the invoice's last group in QuickBooks: "id item quantity rate".
    QStringList heldComponents(const QString &txnId = {})
    {
        QStringList shownLines;
        const QDomElement group = held(txnId.isEmpty() ? addedTxnId() : txnId).lastChildElement("InvoiceLineGroupRet");
        for (QDomElement line = group.firstChildElement("InvoiceLineRet"); !line.isNull();
             line = line.nextSiblingElement("InvoiceLineRet"))
            shownLines << QStringList { line.firstChildElement("TxnLineID").text(),
                line.firstChildElement("ItemRef").firstChildElement("ListID").text(),
                line.firstChildElement("Quantity").text(), line.firstChildElement("Rate").text() }
                              .join(' ');
        return shownLines;
    }
};

TEST_F(AddedGroup, IsSentAsItsGroupItemWithoutItsClosingLine)
{
    addInvoice(2);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 1 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1) << "the layout QuickBooks makes equals the group here";
    const QStringList children = test::SentRequest::children(requests[0].entity);
    EXPECT_EQ(children.mid(children.size() - 2),
        QStringList({ "InvoiceLineAdd{ItemRef{ListID=50011-1},Desc=Claw hammer, 16 oz,Quantity=2,Rate=15}",
            "InvoiceLineGroupAdd{ItemGroupRef{ListID=50040-1},Quantity=1}" }));
    // Every row holds the id of its line in QuickBooks; the closing row the group's with ":F".
    const QDomElement invoice = held(addedTxnId());
    const QString groupId = invoice.firstChildElement("InvoiceLineGroupRet").firstChildElement("TxnLineID").text();
    const QStringList components = heldComponents();
    ASSERT_EQ(components.size(), 3);
    EXPECT_EQ(localIds(),
        QStringList({ invoice.firstChildElement("InvoiceLineRet").firstChildElement("TxnLineID").text(), groupId,
            components[0].section(' ', 0, 0), components[1].section(' ', 0, 0), components[2].section(' ', 0, 0),
            groupId + ":F" }));
    expectNothingSentAgain();
}

TEST_F(AddedGroup, AComponentThatDiffersFromTheLayoutFollowsInTheSameRun)
{
    addInvoice(3);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 1 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].entity.tagName(), "InvoiceMod");
    const QStringList components = heldComponents();
    ASSERT_EQ(components.size(), 3);
    EXPECT_TRUE(components[2].endsWith(" 50000-1 3 45.00")) << components[2].toStdString();
    expectNothingSentAgain();
}

// Components whose description is empty here hold none of their own: the
// modification that follows QuickBooks' layout leaves QuickBooks' descriptions.
TEST_F(AddedGroup, ComponentsWithoutADescriptionHereKeepQuickBooksOnes)
{
    componentDescriptions = false;
    addInvoice(3);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 1 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 2);
    const QString modification = test::SentRequest::children(requests[1].entity).join(u' ');
    EXPECT_FALSE(modification.contains("Desc")) << modification.toStdString();
    const QDomElement group = held(addedTxnId()).lastChildElement("InvoiceLineGroupRet");
    QStringList descriptions;
    for (QDomElement line = group.firstChildElement("InvoiceLineRet"); !line.isNull();
         line = line.nextSiblingElement("InvoiceLineRet"))
        descriptions << line.firstChildElement("Desc").text();
    EXPECT_EQ(descriptions, QStringList({ "Claw hammer, 16 oz", "Hand saw", "Installation labour" }));
    EXPECT_TRUE(heldComponents()[2].endsWith(" 50000-1 3 45.00")) << heldComponents()[2].toStdString();
    expectNothingSentAgain();
}

// A QuickBooks that cannot modify invoices keeps its own layout of a group
// added here: the run's closing message names the invoice.
TEST_F(AddedGroup, AQuickBooksThatCannotModifyKeepsItsLayoutAndTheClosingMessageSaysSo)
{
    peer.setVersions({ "1.0", "1.1", "2.0" });
    addInvoice(3);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary,
        "Updated 0   Added 1 invoices\r\nQuickBooks laid out the groups of invoice(s) 7001 from their group items "
        "otherwise than they stand here, and keeps them so: this QuickBooks (qbXML 2.0) cannot take the change, "
        "which needs qbXML 2.1 or later.")
        << reportText.toStdString();
    EXPECT_EQ(invoiceRequestsSince(sent).size(), 1);
    EXPECT_EQ(responder.messages().last().prompt.toStdString(), outcome.summary.toStdString());
    EXPECT_TRUE(heldComponents()[2].endsWith(" 50000-1 2 45.00")) << heldComponents()[2].toStdString();
}

// An invoice whose layout equals the group here needs no modification: the
// closing message has nothing to add.
TEST_F(AddedGroup, AQuickBooksThatCannotModifyAddsALayoutThatMatchesWithoutANote)
{
    peer.setVersions({ "1.0", "1.1", "2.0" });
    addInvoice(2);
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 1 invoices") << reportText.toStdString();
}

// A group added here to an invoice QuickBooks holds goes by its group item
// too; its components follow when they differ from QuickBooks' layout.
TEST_F(AddedGroup, AGroupNewToAHeldInvoiceIsLaidOutAndItsComponentsFollow)
{
    addGroup("1002", 3, false);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(test::SentRequest::children(requests[0].entity).last(),
        "InvoiceLineGroupMod{TxnLineID=-1,ItemGroupRef{ListID=50040-1},Quantity=1}");
    const QStringList components = heldComponents("110-1");
    ASSERT_EQ(components.size(), 3);
    EXPECT_TRUE(components[2].endsWith(" 50000-1 3 45.00")) << components[2].toStdString();
    EXPECT_EQ(column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '1002' AND ItemType <> 77 "
                     "AND TxnLineID IS NOT NULL ORDER BY InvDetKey")
                  .size(),
        6) << "every row but the closing one holds its line's id";
    expectNothingSentAgain();
}

// The lines of their own QuickBooks holds for an invoice: "item quantity rate".
QStringList heldLines(const QDomElement &invoice)
{
    QStringList shownLines;
    for (QDomElement line = invoice.firstChildElement("InvoiceLineRet"); !line.isNull();
         line = line.nextSiblingElement("InvoiceLineRet"))
        shownLines << QStringList { line.firstChildElement("ItemRef").firstChildElement("ListID").text(),
            line.firstChildElement("Quantity").text(), line.firstChildElement("Rate").text() }
                          .join(' ');
    return shownLines;
}

// A group without its group item, new to an invoice QuickBooks holds, alone
// or with another change: QuickBooks cannot lay it out, so its components go
// as new lines of their own, and the modification is taken whole.
struct ItemlessGroup
{
    const char *name;
    const char *otherChange; // SQL; "" for none
    const char *memo; // QuickBooks' memo afterwards
};

void PrintTo(const ItemlessGroup &change, std::ostream *out)
{
    *out << change.name;
}

class NewItemlessGroup : public AddedGroup, public ::testing::WithParamInterface<ItemlessGroup>
{
};

TEST_P(NewItemlessGroup, GoesAsLinesOfTheirOwn)
{
    const ItemlessGroup &change = GetParam();
    SCOPED_TRACE(change.name);
    const QStringList linesBefore = heldLines(held("110-1"));
    addGroup("1002", 3, false, false);
    if (*change.otherChange)
        run(change.otherChange);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    const QStringList children = test::SentRequest::children(requests[0].entity);
    EXPECT_EQ(children.mid(children.size() - 3),
        QStringList({ "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50011-1},Desc=Claw hammer, 16 oz,Quantity=1,Rate=15}",
            "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50012-1},Desc=Hand saw,Quantity=1,Rate=22}",
            "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50000-1},Desc=Installation labour,Quantity=3,Rate=45}" }));

    const QDomElement invoice = held("110-1");
    EXPECT_TRUE(invoice.firstChildElement("InvoiceLineGroupRet").isNull());
    EXPECT_EQ(heldLines(invoice), linesBefore + QStringList({ "50011-1 1 15", "50012-1 1 22", "50000-1 3 45" }));
    EXPECT_EQ(invoice.firstChildElement("Memo").text(), change.memo);
    // Each component row holds the id of its line in QuickBooks.
    QStringList lineIds;
    for (QDomElement line = invoice.firstChildElement("InvoiceLineRet"); !line.isNull();
         line = line.nextSiblingElement("InvoiceLineRet"))
        lineIds << line.firstChildElement("TxnLineID").text();
    EXPECT_EQ(column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '1002' "
                     "AND COALESCE(ItemType, 0) NOT IN (7, 77) "
                     "ORDER BY InvDetKey"),
        lineIds);
    expectNothingSentAgain();
}

INSTANTIATE_TEST_SUITE_P(Changes, NewItemlessGroup,
    ::testing::Values(ItemlessGroup { "alone", "", "" },
        ItemlessGroup { "with the memo", "UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1002'",
            "Second order" }));

// QuickBooks refuses a new group without its group item, and with it the
// whole modification.
TEST_F(ExchangedInvoices, QuickBooksRefusesANewGroupWithoutItsGroupItem)
{
    struct Case
    {
        const char *name;
        const char *group;
        const char *status;
    };
    const QList<Case> cases {
        { "without its group item", "<Quantity>1</Quantity>", "3180" },
        { "with its group item", "<ItemGroupRef><ListID>50040-1</ListID></ItemGroupRef><Quantity>1</Quantity>", "0" },
    };
    for (const Case &groupCase : cases) {
        SCOPED_TRACE(groupCase.name);
        const QString before = textOf(held("110-1"));
        const QString sequence = held("110-1").firstChildElement("EditSequence").text();
        const QString request = QStringLiteral(
            "<?xml version=\"1.0\"?><?qbxml version=\"13.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
            "<InvoiceModRq requestID=\"1\"><InvoiceMod><TxnID>110-1</TxnID><EditSequence>%1</EditSequence>"
            "<Memo>Changed</Memo><InvoiceLineMod><TxnLineID>111-1</TxnLineID></InvoiceLineMod>"
            "<InvoiceLineGroupMod><TxnLineID>-1</TxnLineID>%2</InvoiceLineGroupMod>"
            "</InvoiceMod></InvoiceModRq></QBXMLMsgsRq></QBXML>")
                                    .arg(sequence, QLatin1String(groupCase.group));
        const auto answer = peer.answer(peer.newTicket(), request);
        ASSERT_TRUE(answer.ok());
        EXPECT_EQ(peer.lastRefusal(), "");
        QDomDocument response;
        ASSERT_TRUE(response.setContent(answer.value));
        const QDomElement status = response.elementsByTagName("InvoiceModRs").item(0).toElement();
        EXPECT_EQ(status.attribute("statusCode"), groupCase.status) << answer.value.toStdString();
        const QDomElement invoice = held("110-1");
        if (QString::fromLatin1(groupCase.status) == u"0") {
            EXPECT_EQ(invoice.firstChildElement("Memo").text(), "Changed");
            EXPECT_TRUE(lineOf(invoice, "112-1").isNull()) << "the line the modification left out is gone";
            EXPECT_FALSE(invoice.firstChildElement("InvoiceLineGroupRet").firstChildElement("InvoiceLineRet").isNull());
        } else {
            EXPECT_EQ(status.attribute("statusSeverity"), "Error");
            EXPECT_EQ(textOf(invoice), before) << "nothing of the refused modification is taken";
        }
    }
}

// A component added in QuickBooks since the last exchange to a group
// QuickBooks holds is no change made here: it stays whatever the group's
// other components do here. QuickBooks changed the invoice since the last
// exchange, so its edit sequence refuses the change made here, and the run
// says so; the next import brings QuickBooks' invoice, and the export after
// it sends nothing.
struct GroupChange
{
    const char *name;
    const char *sql;
    QStringList components; // QuickBooks' afterwards: "id item quantity"
    QStringList localIds; // the group's component rows after the refused export
};

void PrintTo(const GroupChange &change, std::ostream *out)
{
    *out << change.name;
}

class ComponentAddedInQuickBooks : public ExchangedInvoices, public ::testing::WithParamInterface<GroupChange>
{
protected:
    void SetUp() override
    {
        ExchangedInvoices::SetUp();
        if (HasFatalFailure())
            return;
        QDomElement invoice = held("100-1");
        QDomDocument added;
        ASSERT_TRUE(added.setContent(QStringLiteral(
            "<InvoiceLineRet><TxnLineID>109-1</TxnLineID><ItemRef><ListID>50012-1</ListID><FullName>Tools:Saw</FullName>"
            "</ItemRef><Desc>Hand saw</Desc><Quantity>1</Quantity><Rate>22.00</Rate><Amount>22.00</Amount>"
            "</InvoiceLineRet>")));
        lineOf(invoice, "102-1").insertAfter(invoice.ownerDocument().importNode(added.documentElement(), true),
            lineOf(invoice, "103-1"));
        setText(invoice, "EditSequence", "5101");
    }
    QStringList heldComponents()
    {
        QStringList shownLines;
        const QDomElement group = lineOf(held("100-1"), "102-1");
        for (QDomElement line = group.firstChildElement("InvoiceLineRet"); !line.isNull();
             line = line.nextSiblingElement("InvoiceLineRet"))
            shownLines << QStringList { line.firstChildElement("TxnLineID").text(),
                line.firstChildElement("ItemRef").firstChildElement("ListID").text(),
                line.firstChildElement("Quantity").text() }
                              .join(' ');
        return shownLines;
    }
};

TEST_P(ComponentAddedInQuickBooks, StaysWhenTheGroupChangesHere)
{
    const GroupChange &change = GetParam();
    SCOPED_TRACE(change.name);
    run(change.sql);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices") << reportText.toStdString();
    EXPECT_TRUE(reportText.contains(QStringLiteral("QuickBooks refused the changes made here to invoice 1001")))
        << reportText.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    ASSERT_EQ(invoiceRequestsSince(sent).size(), 1);
    EXPECT_EQ(heldComponents(), change.components);
    const QDomElement saw = lineOf(held("100-1"), "109-1");
    EXPECT_EQ(saw.firstChildElement("Rate").text(), "22.00");
    EXPECT_EQ(saw.firstChildElement("Desc").text(), "Hand saw");
    EXPECT_EQ(column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '1001' "
                     "AND TxnLineID IN ('103-1', '104-1', '109-1') ORDER BY InvDetKey"),
        change.localIds);
    // QuickBooks decided: the import brings its invoice, the saw with it.
    qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
    modQuickBooks::ReleaseQbCollections();
    EXPECT_EQ(column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '1001' "
                     "AND TxnLineID IN ('103-1', '104-1', '109-1') ORDER BY InvDetKey"),
        QStringList({ "103-1", "109-1", "104-1" }));
    expectNothingSentAgain();
    EXPECT_EQ(heldComponents(), change.components);
}

INSTANTIATE_TEST_SUITE_P(Changes, ComponentAddedInQuickBooks,
    ::testing::Values(
        GroupChange { "component changed", "UPDATE InvoiceDetail SET Quantity = 3 WHERE TxnLineID = '104-1'",
            { "103-1 50011-1 1", "109-1 50012-1 1", "104-1 50000-1 2" }, { "103-1", "104-1" } },
        GroupChange { "component deleted", "DELETE FROM InvoiceDetail WHERE TxnLineID = '103-1'",
            { "103-1 50011-1 1", "109-1 50012-1 1", "104-1 50000-1 2" }, { "104-1" } },
        GroupChange { "memo only", "UPDATE Invoice SET Statement = 'Second order' WHERE InvNomer = '1001'",
            { "103-1 50011-1 1", "109-1 50012-1 1", "104-1 50000-1 2" }, { "103-1", "104-1" } }));

} // namespace
