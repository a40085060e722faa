// Invoices QuickBooks holds, changed through the invoice editor's own
// commands and exported through the QuickBooks Web Connector: a subtotal
// line, QuickBooks' own figure, is never sent; an invoice whose add QuickBooks
// carried out while its answer was lost is found again by its number and
// customer, and what changed here meanwhile goes to it, never to another's.
#include "documents/frame/documenteditor.h"
#include "core/editors/recordpickers.h"
#include "documents/frame/lines/saleslines.h"
#include "exchange/frmexport.h"
#include "exchange/qbexport/copies/unansweredaddmark.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/clock.h"
#include "support/balancewatch.h"
#include "support/manualclock.h"
#include "core/values/decimals/decimalnumber.h"
#include "core/values/decimals/money.h"
#include "support/qstringprinter.h"
#include "platform/db/statement.h"
#include "templates/builtins/builtintemplates.h"
#include "webconnectorrun.h"

#include <QDomDocument>
#include <QDomElement>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QRegularExpression>
#include <QTextStream>

using namespace tiz;

namespace {

// An invoice with a subtotal line, as QuickBooks holds it: the subtotal
// line's amount is QuickBooks' own sum of the lines above, with no quantity
// or rate.
const QString kSubtotalInvoice = QStringLiteral(
    "<InvoiceRet><TxnID>140-1</TxnID><EditSequence>5140</EditSequence><TxnNumber>6</TxnNumber>"
    "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
    "<TxnDate>2005-10-01</TxnDate><RefNumber>1005</RefNumber><IsPending>false</IsPending>"
    "<Subtotal>82.00</Subtotal><BalanceRemaining>82.00</BalanceRemaining>"
    "<InvoiceLineRet><TxnLineID>141-1</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName>"
    "</ItemRef><Desc>Claw hammer, 16 oz</Desc><Quantity>2</Quantity><Rate>15.00</Rate><Amount>30.00</Amount>"
    "</InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>142-1</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName>"
    "</ItemRef><Desc>Installation labour</Desc><Quantity>1</Quantity><Rate>45.00</Rate><Amount>45.00</Amount>"
    "</InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>143-1</TxnLineID><ItemRef><ListID>50030-1</ListID><FullName>Subtotal</FullName>"
    "</ItemRef><Desc>Subtotal</Desc><Amount>75.00</Amount></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>144-1</TxnLineID><ItemRef><ListID>50001-1</ListID><FullName>Gift Wrap</FullName>"
    "</ItemRef><Desc>Gift wrapping</Desc><Quantity>2</Quantity><Rate>3.50</Rate><Amount>7.00</Amount>"
    "</InvoiceLineRet></InvoiceRet>");

// Types a cell as the user would.
bool typeCell(documents::DocumentEditor &editor, int row, const char *field, const QString &text)
{
    grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
    const int column = editor.rsD.fieldIndex(QLatin1String(field));
    editor.lines()->editStarted(row, column);
    return model.setData(model.index(row, column), text);
}

QString elementText(const QDomElement &element, const char *name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

// A line of an invoice made here: its item by QuickBooks' ListID.
struct MadeLine
{
    const char *listId;
    const char *code;
    const char *description;
    double quantity;
    double price;
};
struct MadeInvoice
{
    const char *number;
    QList<MadeLine> lines;
    const char *memo = "";
    const char *poNumber = "";
};

class EditedExchanges : public test::WebConnectorRun
{
protected:
    template<typename Step> auto inSession(Step step)
    {
        modQuickBooks::ReleaseQbCollections();
        EXPECT_TRUE(modQuickBooks::OpenQbSession());
        const auto outcome = step();
        modQuickBooks::CloseQbSession();
        modQuickBooks::ReleaseQbCollections();
        return outcome;
    }
    void SetUp() override
    {
        WebConnectorRun::SetUp();
        if (HasFatalFailure())
            return;
        ui::setClock(&clock);
        templates::BuiltInTemplates::install();
        responder.setDefaultMessageAnswer(ui::vbOK);
        settings.timeoutSeconds = 3; // a lost answer is waited for that long
        useWebConnector();
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(test::QbPeerCompany::starterRecords() + kSubtotalInvoice));
        for (const char *mode : { "Customer", "Item", "Invoice" })
            inSession([&] { return qb::QbImportRun(connection(), { QLatin1String(mode), true, {}, {} }).run(); });
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '1005'")), 1);
    }
    void TearDown() override
    {
        ui::setClock(nullptr);
        WebConnectorRun::TearDown();
    }

    qb::ExportOutcome exportInvoices()
    {
        return inSession([this] { return qb::QbExportRun(connection(), QStringLiteral("Invoice"), {}).run(); });
    }
    // The next export sends invoice 1005, changed here and in QuickBooks
    // since the last exchange: QuickBooks refuses it and the run says so.
    void expectTheChangeOf1005RefusedAsAConflict()
    {
        QString report;
        const qb::ExportOutcome outcome = inSession([&] {
            qb::QbExportRun exportRun(connection(), QStringLiteral("Invoice"), {});
            exportRun.setReport([&](const QString &text) { report += text; });
            return exportRun.run();
        });
        EXPECT_EQ(outcome.updated, 0);
        EXPECT_TRUE(report.contains(QStringLiteral("QuickBooks refused the changes made here to invoice 1005: the "
                                                   "invoice was changed in QuickBooks too since the last exchange.")))
            << report.toStdString();
    }

    std::unique_ptr<documents::DocumentEditor> openInvoice(const QString &number)
    {
        const qint64 key = connection().scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = ?"), { number }).toInteger();
        auto editor = std::make_unique<documents::DocumentEditor>(connection());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbInvKey = QString::number(key);
        editor->pbNew = false;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }
    static void save(documents::DocumentEditor &editor)
    {
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
    }
    static bool type(documents::DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        return typeCell(editor, row, field, text);
    }

    // The invoice requests sent since `sent` requests.
    QStringList invoiceRequestsSince(qsizetype sent) const
    {
        QStringList found;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i)
            if (requests[i].text.contains(u"<InvoiceModRq") || requests[i].text.contains(u"<InvoiceAddRq"))
                found << requests[i].text;
        return found;
    }
    // The peer's invoices of that number.
    QList<QDomElement> heldInvoices(const QString &number)
    {
        QList<QDomElement> found;
        for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet")))
            if (elementText(invoice, "RefNumber") == number)
                found << invoice;
        return found;
    }
    // QuickBooks' total of its invoice: each line's quantity (1 when it has
    // none) times its rate.
    static double quickBooksTotal(const QDomElement &invoice)
    {
        double total = 0;
        for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet"))) {
            const QString quantity = elementText(line, "Quantity");
            total += (quantity.isEmpty() ? 1.0 : quantity.toDouble()) * elementText(line, "Rate").toDouble();
        }
        return total;
    }

    // The invoice, made here for Acme Supply.
    void makeInvoice(const MadeInvoice &made)
    {
        // The test's own rows, no save of the program's.
        const tiz::test::FixtureWrites fixture;
        const QString number = QLatin1String(made.number);
        const qint64 acme = connection().scalar(QStringLiteral("SELECT CustomerKey FROM Customer WHERE ListID = '10000-1'")).toInteger();
        core::Money total;
        for (const MadeLine &line : made.lines) {
            const core::Money amount = core::Money::product(core::DecimalNumber::fromDouble(line.quantity),
                core::DecimalNumber::fromDouble(line.price), 2);
            total = total + amount;
            const qint64 item = connection().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ListID = ?"),
                { QString::fromLatin1(line.listId) }).toInteger();
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, "
                                                            "Description, Quantity, UnitPrice, Extention, ItemType) "
                                                            "VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                { number, int(item), QString::fromLatin1(line.code), QString::fromLatin1(line.description), line.quantity, line.price,
                    amount.toDouble() }));
        }
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date, SubTotal, Total, "
                                                        "Statement, POrder) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { number, int(acme), QDate(2026, 1, 10), total.toDouble(), total.toDouble(), QString::fromLatin1(made.memo),
                QString::fromLatin1(made.poNumber) }));
    }

    // The invoice, made here for Acme Supply, is added to QuickBooks and
    // the answer is lost on the way back.
    void loseTheAdd(const MadeInvoice &made)
    {
        makeInvoice(made);
        if (HasFatalFailure())
            return;
        const QString number = QLatin1String(made.number);
        client.setRequestHook([this](const QString &request) {
            if (request.contains(u"<InvoiceAddRq"))
                client.setLosingAnswers(true);
        });
        const qsizetype boxes = prompts().size();
        exportInvoices();
        ASSERT_EQ(prompts().size(), boxes + 1) << prompts().join(u'\n').toStdString();
        ASSERT_TRUE(prompts().last().contains(QStringLiteral("invoice \"%1\": sent, no answer: look in QuickBooks").arg(number)))
            << prompts().last().toStdString();
        ASSERT_EQ(heldInvoices(number).size(), 1);
        client.setLosingAnswers(false);
        client.setRequestHook({});
        ASSERT_TRUE(spinEventsUntil([this] { return client.finished(); }));
    }

    // Invoice 5020 of Acme Supply, 2 × 10.00 of installation, is added to
    // QuickBooks and the answer is lost on the way back; then the clerk
    // makes it 5 × 10.00 in the editor.
    void loseTheAddThenChangeItHere()
    {
        loseTheAdd({ "5020", { { "50000-1", "Installation", "Installation labour", 2, 10 } } });
        if (HasFatalFailure())
            return;
        auto editor = openInvoice(QStringLiteral("5020"));
        ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("5")));
        save(*editor);
        ASSERT_NEAR(connection().scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = '5020'")).toDouble(), 50, 1e-9);
    }

    // After the lost add and the change here, the next export modifies
    // QuickBooks' invoice of the customer, which then totals as here.
    void expectTheChangeSentToTheCustomersOwnInvoice(const QDomElement &own)
    {
        const QString txnId = elementText(own, "TxnID");
        const QString lineId = elementText(own.firstChildElement(QStringLiteral("InvoiceLineRet")), "TxnLineID");
        const qsizetype sent = peer.dataRequests().size();
        const qb::ExportOutcome outcome = exportInvoices();
        EXPECT_EQ(outcome.updated, 1) << outcome.summary.toStdString();
        EXPECT_EQ(outcome.added, 0);
        EXPECT_TRUE(outcome.summary.contains(
            QStringLiteral("Found in QuickBooks, sent before with no answer, and not added again: 5020.")))
            << outcome.summary.toStdString();
        EXPECT_EQ(peer.lastRefusal(), "");
        const QStringList requests = invoiceRequestsSince(sent);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].contains(QStringLiteral("<InvoiceModRq"))) << requests[0].toStdString();
        EXPECT_TRUE(requests[0].contains(QStringLiteral("<TxnID>%1</TxnID>").arg(txnId))) << requests[0].toStdString();
        EXPECT_TRUE(requests[0].contains(QStringLiteral("<InvoiceLineMod><TxnLineID>%1</TxnLineID><Quantity>5</Quantity>"
                                                        "</InvoiceLineMod>")
                                             .arg(lineId)))
            << requests[0].toStdString();
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT TxnID FROM Invoice WHERE InvNomer = '5020'")).toText(), txnId);
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '5020'")).toText(),
            lineId);
        const QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), txnId);
        EXPECT_NEAR(quickBooksTotal(held),
            connection().scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = '5020'")).toDouble(), 1e-9);
        // The next export sends nothing: QuickBooks holds the invoice as it stands here.
        const qsizetype later = peer.dataRequests().size();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(later).isEmpty());
    }

    // QuickBooks holds the invoice exactly as it stands here, once: its
    // customer, number, memo, P.O. number, lines (item, quantity, rate, in
    // order, each under the TxnLineID the line here keeps) and total; no
    // other invoice of either number there, and no second invoice here.
    void expectQuickBooksHoldsWhatStandsHere(const QString &number, const QString &sentNumber)
    {
        db::Statement header = connection().prepare(QStringLiteral(
            "SELECT Invoice.TxnID, Invoice.Statement, Invoice.POrder, Invoice.Total, Customer.FullName "
            "FROM Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey WHERE Invoice.InvNomer = ?"));
        ASSERT_TRUE(header.exec({ number }));
        ASSERT_TRUE(header.next()) << number.toStdString();
        const QString txnId = header.value(QStringLiteral("TxnID")).toText();
        const QString memo = header.value(QStringLiteral("Statement")).toText();
        const QString poNumber = header.value(QStringLiteral("POrder")).toText();
        const core::Money total = core::Money::fromDouble(header.value(QStringLiteral("Total")).toDouble());
        const QString customer = header.value(QStringLiteral("FullName")).toText();
        header.finish();
        ASSERT_FALSE(txnId.isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer LIKE '%%1%'").arg(sentNumber)), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE TxnID = '%1'").arg(txnId)), 1);
        QStringList here;
        db::Statement lines = connection().prepare(QStringLiteral(
            "SELECT InvoiceDetail.TxnLineID, Product.ListID, InvoiceDetail.Quantity, InvoiceDetail.UnitPrice "
            "FROM InvoiceDetail LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey "
            "WHERE InvoiceDetail.InvNomer = ? ORDER BY InvoiceDetail.InvDetKey"));
        ASSERT_TRUE(lines.exec({ number }));
        while (lines.next())
            here << QStringLiteral("%1 %2 %3 %4")
                        .arg(lines.value(QStringLiteral("TxnLineID")).toText(), lines.value(QStringLiteral("ListID")).toText(),
                            core::Money::fromDouble(lines.value(QStringLiteral("Quantity")).toDouble()).toText(4),
                            core::Money::fromDouble(lines.value(QStringLiteral("UnitPrice")).toDouble()).toText(2));
        lines.finish();

        QList<QDomElement> held;
        for (const QString &ref : QSet<QString> { number, sentNumber })
            held += heldInvoices(ref);
        ASSERT_EQ(held.size(), 1) << number.toStdString();
        const QDomElement invoice = held.first();
        EXPECT_EQ(elementText(invoice, "TxnID"), txnId);
        EXPECT_EQ(elementText(invoice, "RefNumber"), number);
        EXPECT_EQ(elementText(invoice.firstChildElement(QStringLiteral("CustomerRef")), "FullName"), customer);
        EXPECT_EQ(elementText(invoice, "Memo"), memo);
        EXPECT_EQ(elementText(invoice, "PONumber"), poNumber);
        QStringList there;
        for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
            there << QStringLiteral("%1 %2 %3 %4")
                         .arg(elementText(line, "TxnLineID"),
                             elementText(line.firstChildElement(QStringLiteral("ItemRef")), "ListID"),
                             core::Money::fromText(elementText(line, "Quantity")).value_or(core::Money()).toText(4),
                             core::Money::fromText(elementText(line, "Rate")).value_or(core::Money()).toText(2));
        EXPECT_EQ(there, here);
        const core::Money heldTotal = core::Money::fromText(elementText(invoice, "Subtotal")).value_or(core::Money())
            + core::Money::fromText(elementText(invoice, "SalesTaxTotal")).value_or(core::Money());
        EXPECT_EQ(heldTotal.toText(2), total.toText(2));
    }

    // Exports and expects QuickBooks to hold the invoice as it stands here;
    // the export after that sends nothing.
    void exportAndExpectQuickBooksHoldsWhatStandsHere(const QString &number, const QString &sentNumber)
    {
        exportInvoices();
        EXPECT_EQ(peer.lastRefusal(), "");
        expectQuickBooksHoldsWhatStandsHere(number, sentNumber);
        const qsizetype later = peer.dataRequests().size();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(later).isEmpty()) << invoiceRequestsSince(later).join(u'\n').toStdString();
    }

    test::ManualClock clock;
};

} // namespace

// Opened and saved unchanged, an invoice with a subtotal line sends nothing;
// a subtotal line added here goes as its item alone.
TEST_F(EditedExchanges, ASubtotalLineIsNeverSentAQuantityOrARate)
{
    {
        auto editor = openInvoice(QStringLiteral("1005"));
        save(*editor);
    }
    qsizetype sent = peer.dataRequests().size();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty()) << invoiceRequestsSince(sent).join(u'\n').toStdString();

    {
        auto editor = openInvoice(QStringLiteral("1005"));
        editor->lines()->cmdAdd_Click();
        ASSERT_TRUE(type(*editor, editor->rsD.recordCount() - 1, "ProductCode", QStringLiteral("Subtotal")));
        save(*editor);
    }
    sent = peer.dataRequests().size();
    exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    const QStringList requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    const QString added = requests[0].section(QStringLiteral("<TxnLineID>-1</TxnLineID>"), 1).section(
        QStringLiteral("</InvoiceLineMod>"), 0, 0);
    EXPECT_TRUE(added.startsWith(QStringLiteral("<ItemRef><ListID>50030-1</ListID></ItemRef>"))) << requests[0].toStdString();
    EXPECT_FALSE(added.contains(QStringLiteral("<Quantity>"))) << added.toStdString();
    EXPECT_FALSE(added.contains(QStringLiteral("Rate"))) << added.toStdString();
    // The lines held before keep their figures: only their ids are named.
    for (const char *id : { "141-1", "142-1", "143-1", "144-1" })
        EXPECT_TRUE(requests[0].contains(QStringLiteral("<InvoiceLineMod><TxnLineID>%1</TxnLineID></InvoiceLineMod>")
                                             .arg(QLatin1String(id))))
            << id << requests[0].toStdString();
}

// The add was carried out, its answer lost, and the invoice changed here:
// the next export takes QuickBooks' invoice by its number and sends it the
// change in the same run.
TEST_F(EditedExchanges, ALostAddChangedHereIsModifiedToStandAsHere)
{
    loseTheAddThenChangeItHere();
    if (HasFatalFailure())
        return;
    expectTheChangeSentToTheCustomersOwnInvoice(heldInvoices(QStringLiteral("5020")).first());
    EXPECT_EQ(heldInvoices(QStringLiteral("5020")).size(), 1);
}

// Another customer's invoice of the same number, entered in QuickBooks
// before it, is neither taken for it nor modified.
TEST_F(EditedExchanges, ALostAddTakesItsOwnCustomersInvoiceNeverAnothers)
{
    loseTheAddThenChangeItHere();
    if (HasFatalFailure())
        return;
    QDomElement own = heldInvoices(QStringLiteral("5020")).first();
    QString text;
    QTextStream stream(&text);
    own.save(stream, -1);
    text.replace(elementText(own, "TxnID"), QStringLiteral("9999-1"));
    text.replace(QRegularExpression(QStringLiteral("<TxnLineID>[^<]*</TxnLineID>")),
        QStringLiteral("<TxnLineID>9999-2</TxnLineID>"));
    text.replace(QRegularExpression(QStringLiteral("<CustomerRef>.*</CustomerRef>")),
        QStringLiteral("<CustomerRef><ListID>20000-1</ListID><FullName>Baker &amp; Sons</FullName></CustomerRef>"));
    QDomDocument scratch;
    ASSERT_TRUE(scratch.setContent(text));
    own.parentNode().insertBefore(own.ownerDocument().importNode(scratch.documentElement(), true), own);
    const QDomElement other = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("9999-1"));
    ASSERT_EQ(heldInvoices(QStringLiteral("5020")).first(), other);
    QString before;
    QTextStream otherStream(&before);
    other.save(otherStream, -1);

    expectTheChangeSentToTheCustomersOwnInvoice(own);
    QString after;
    QTextStream afterStream(&after);
    peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("9999-1")).save(afterStream, -1);
    EXPECT_EQ(after, before);
}

// An invoice QuickBooks holds, changed here: an import leaves it as it stands
// and names it, and the next export sends it. Changed here and in QuickBooks
// too since the last exchange, QuickBooks' edit sequence refuses the change,
// the run says so, and the next import brings QuickBooks' invoice.
TEST_F(EditedExchanges, AnImportNeverUndoesAChangeNotYetSentAndQuickBooksDecidesAConflict)
{
    const QString kept = QStringLiteral("(the next export sends them): 1005");
    const auto importInvoices = [&] {
        inSession([&] { return qb::QbImportRun(connection(), { QStringLiteral("Invoice"), true, {}, {} }).run(); });
        return prompts().value(prompts().size() - 1);
    };
    const auto here = [&](const char *sql) { return connection().scalar(QLatin1String(sql)).toText(); };
    const auto heldInstallation = [&] {
        const QDomElement invoice = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("140-1"));
        for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
            if (elementText(line, "TxnLineID") == u"142-1")
                return elementText(line, "Quantity");
        return QString();
    };
    const char *quantityHere = "SELECT Quantity FROM InvoiceDetail WHERE TxnLineID = '142-1'";
    const char *totalHere = "SELECT Total FROM Invoice WHERE InvNomer = '1005'";
    {
        auto editor = openInvoice(QStringLiteral("1005"));
        ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("3")));
        save(*editor);
    }
    const QString total = here(totalHere);
    EXPECT_TRUE(importInvoices().contains(kept)) << prompts().join(u'\n').toStdString();
    EXPECT_EQ(here(quantityHere), "3");
    EXPECT_EQ(here(totalHere), total);
    exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(heldInstallation(), "3");
    EXPECT_FALSE(importInvoices().contains(kept));

    {
        auto editor = openInvoice(QStringLiteral("1005"));
        ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("4")));
        save(*editor);
    }
    // Meanwhile in QuickBooks a P.O. number is typed, and its edit sequence moves on.
    QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("140-1"));
    test::QbPeerCompany::setField(held, QStringLiteral("PONumber"), QStringLiteral("PO-QB"));
    test::QbPeerCompany::setField(held, QStringLiteral("EditSequence"), QStringLiteral("9140"));
    EXPECT_TRUE(importInvoices().contains(kept));
    EXPECT_EQ(here(quantityHere), "4");
    const auto exportWithReport = [&](QString &report) {
        return inSession([&] {
            qb::QbExportRun exportRun(connection(), QStringLiteral("Invoice"), {});
            exportRun.setReport([&](const QString &text) { report += text; });
            return exportRun.run();
        });
    };
    const auto quickBooksOwnWords = [&] {
        return prompts().filter(QStringLiteral("edit sequence")) + prompts().filter(QStringLiteral("out-of-date"));
    };
    QString report;
    const qb::ExportOutcome outcome = exportWithReport(report);
    EXPECT_EQ(outcome.updated, 0);
    const QString refusal = QStringLiteral("QuickBooks refused the changes made here to invoice 1005: the invoice "
                                           "was changed in QuickBooks too since the last exchange.");
    EXPECT_TRUE(report.contains(refusal)) << report.toStdString();
    // Said once, in the program's words; an export before the import sends
    // nothing of it and says nothing more.
    EXPECT_TRUE(quickBooksOwnWords().isEmpty()) << quickBooksOwnWords().join(u'\n').toStdString();
    const qsizetype sentBefore = peer.dataRequests().size();
    const qsizetype promptsBefore = prompts().size();
    QString again;
    exportWithReport(again);
    EXPECT_TRUE(invoiceRequestsSince(sentBefore).isEmpty()) << invoiceRequestsSince(sentBefore).join(u'\n').toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("1005"))) << again.toStdString();
    EXPECT_TRUE(quickBooksOwnWords().isEmpty()) << quickBooksOwnWords().join(u'\n').toStdString();
    EXPECT_EQ(prompts().mid(promptsBefore).filter(QStringLiteral("1005")), QStringList());
    EXPECT_EQ(heldInstallation(), "3");
    // QuickBooks decided: its invoice comes here, the import's box names it,
    // and nothing more is sent.
    const QString imported = importInvoices();
    EXPECT_FALSE(imported.contains(kept));
    EXPECT_TRUE(imported.contains(QStringLiteral("Brought from QuickBooks in place of the changes made here, which "
                                                 "QuickBooks refused as it had changed them too: 1005")))
        << imported.toStdString();
    EXPECT_EQ(here(quantityHere), "3");
    EXPECT_EQ(here("SELECT POrder FROM Invoice WHERE InvNomer = '1005'"), "PO-QB");
    const qsizetype later = peer.dataRequests().size();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(later).isEmpty()) << invoiceRequestsSince(later).join(u'\n').toStdString();
}

// Sent by an export, then changed in QuickBooks and here, with no import
// between: the copy the export's answer left knows QuickBooks' sequence of
// that answer, so QuickBooks refuses the change rather than this program
// writing over what it never saw.
TEST_F(EditedExchanges, AChangeInQuickBooksAfterAnExportIsNeverOverwrittenByTheNext)
{
    const auto here = [&](const char *sql) { return connection().scalar(QLatin1String(sql)).toText(); };
    const auto held = [&] { return peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("140-1")); };
    const auto heldQuantity = [&] {
        for (QDomElement line = held().firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
            if (elementText(line, "TxnLineID") == u"142-1")
                return elementText(line, "Quantity");
        return QString();
    };
    {
        auto editor = openInvoice(QStringLiteral("1005"));
        ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("3")));
        save(*editor);
    }
    exportInvoices();
    ASSERT_EQ(peer.lastRefusal(), "");
    ASSERT_EQ(heldQuantity(), "3");

    // In QuickBooks a P.O. number is typed and its edit sequence moves on;
    // here the quantity changes again. Nothing is imported.
    QDomElement changed = held();
    test::QbPeerCompany::setField(changed, QStringLiteral("PONumber"), QStringLiteral("PO-QB"));
    test::QbPeerCompany::setField(changed, QStringLiteral("EditSequence"), QStringLiteral("9140"));
    {
        auto editor = openInvoice(QStringLiteral("1005"));
        ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("4")));
        save(*editor);
    }
    expectTheChangeOf1005RefusedAsAConflict();
    EXPECT_EQ(heldQuantity(), "3");
    EXPECT_EQ(elementText(held(), "PONumber"), QStringLiteral("PO-QB"));
    EXPECT_EQ(here("SELECT Quantity FROM InvoiceDetail WHERE TxnLineID = '142-1'"), "4");
}

namespace {

// A road from an add whose answer was lost: the invoice as it was made and
// sent, what the clerk then does here (through the editor, or an import of
// QuickBooks' invoices), and the number it then stands under.
struct LostAddRoad
{
    const char *name;
    MadeInvoice made;
    std::function<void(documents::DocumentEditor &)> change; // none: an import instead
    const char *numberAfter;
    // After the change here, QuickBooks' invoices are imported before the
    // next export: the change stands, and the import's box names the invoice.
    bool importedAfter = false;
};

void PrintTo(const LostAddRoad &road, std::ostream *out)
{
    *out << road.name;
}

void deleteLine(documents::DocumentEditor &editor, int row)
{
    ASSERT_TRUE(editor.rsD.setCurrentRow(row));
    editor.lines()->cmdDelete_Click();
}

// The header box bound to the column.
QLineEdit *headerBox(documents::DocumentEditor &editor, const char *column)
{
    for (auto box = editor.txtFields.cbegin(); box != editor.txtFields.cend(); ++box)
        if (editor.headerColumnOfBox(box.key()) == QLatin1String(column))
            return box.value();
    return nullptr;
}

void retype(documents::DocumentEditor &editor, const char *column, const QString &text)
{
    QLineEdit *box = headerBox(editor, column);
    ASSERT_TRUE(box) << column;
    box->setText(text);
    emit box->textEdited(text);
    emit box->editingFinished();
}


} // namespace

class LostAddRoads : public EditedExchanges, public ::testing::WithParamInterface<LostAddRoad>
{
};

// After the add whose answer was lost and what the clerk did here, the next
// export leaves QuickBooks holding the invoice exactly as it stands here,
// once; and so does the export after a later change.
TEST_P(LostAddRoads, QuickBooksEndsHoldingWhatStandsHereOnce)
{
    const LostAddRoad &road = GetParam();
    loseTheAdd(road.made);
    if (HasFatalFailure())
        return;
    const QString sent = QLatin1String(road.made.number);
    const QString number = QLatin1String(road.numberAfter);
    if (road.change) {
        auto editor = openInvoice(sent);
        road.change(*editor);
        if (HasFatalFailure())
            return;
        save(*editor);
    }
    if (!road.change || road.importedAfter) { // the clerk, told to look in QuickBooks, imports its invoices to look
        const QString total
            = connection().scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toText();
        inSession([&] { return qb::QbImportRun(connection(), { QStringLiteral("Invoice"), true, {}, {} }).run(); });
        ASSERT_FALSE(prompts().isEmpty());
        EXPECT_EQ(prompts().last().contains(QStringLiteral("(the next export sends them): %1").arg(number)),
            road.importedAfter)
            << prompts().last().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer IN ('%1', '%2')").arg(number, sent)),
            1);
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toText(),
            total);
    }
    exportAndExpectQuickBooksHoldsWhatStandsHere(number, sent);
    if (HasFatalFailure())
        return;
    {
        auto editor = openInvoice(number);
        ASSERT_TRUE(type(*editor, editor->rsD.recordCount() - 1, "Quantity", QStringLiteral("3")));
        save(*editor);
    }
    exportAndExpectQuickBooksHoldsWhatStandsHere(number, sent);
}

namespace {

// Installation 2 × 10.00 and Gift Wrap 2 × 3.50.
MadeInvoice twoLines(const char *number, const char *memo = "", const char *poNumber = "")
{
    return { number,
        { { "50000-1", "Installation", "Installation labour", 2, 10 }, { "50001-1", "Gift Wrap", "Gift wrapping", 2, 3.5 } },
        memo, poNumber };
}

void takeBakerAndSons(documents::DocumentEditor &editor)
{
    const qint64 baker = editor.connection()
                             .scalar(QStringLiteral("SELECT CustomerKey FROM Customer WHERE ListID = '20000-1'"))
                             .toInteger();
    core::RecordPickers::install(QStringLiteral("CustomerListN"),
        [baker](const core::PickerRequest &) { return core::PickerResult(std::int32_t(baker)); });
    editor.cmdCustomer->click();
    core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Roads, LostAddRoads,
    ::testing::Values(
        LostAddRoad { "FirstLineDeleted", twoLines("5026"), [](documents::DocumentEditor &e) { deleteLine(e, 0); }, "5026" },
        LostAddRoad { "LastLineDeleted", twoLines("5027"), [](documents::DocumentEditor &e) { deleteLine(e, 1); }, "5027" },
        LostAddRoad { "CustomerChanged", twoLines("5028"), takeBakerAndSons, "5028" },
        LostAddRoad { "NumberChanged", twoLines("5029"),
            [](documents::DocumentEditor &e) { retype(e, "InvNomer", QStringLiteral("5029A")); }, "5029A" },
        LostAddRoad { "ImportedBeforeTheNextExport", twoLines("5030"), {}, "5030" },
        LostAddRoad { "NumberChangedThenImported", twoLines("5032"),
            [](documents::DocumentEditor &e) { retype(e, "InvNomer", QStringLiteral("5032A")); }, "5032A", true },
        LostAddRoad { "QuantityChangedThenImported", twoLines("5033"),
            [](documents::DocumentEditor &e) { ASSERT_TRUE(typeCell(e, 0, "Quantity", QStringLiteral("5"))); }, "5033", true },
        LostAddRoad { "MemoAndPoNumberEmptied", twoLines("5031", "Call before delivery", "PO-77"),
            [](documents::DocumentEditor &e) {
                retype(e, "Statement", QString());
                retype(e, "POrder", QString());
            },
            "5031" }),
    [](const ::testing::TestParamInfo<LostAddRoad> &info) { return std::string(info.param.name); });

// Stop pressed in the export window while it waits for QuickBooks' answer
// to an add ends the wait at once: the time-out is far off, and the run says
// the invoice went with no answer and marks it so, with what the add carried,
// for the next run to ask QuickBooks before adding it again.
TEST_F(EditedExchanges, StopEndsTheWaitForAnAnswerAndSaysWhatWentUnanswered)
{
    settings.timeoutSeconds = 300;
    makeInvoice(twoLines("5040"));
    if (HasFatalFailure())
        return;
    frmExport window(connection());
    window.pbRegim = QStringLiteral("Invoice");
    window.load();
    window.show();
    bool stopPressed = false;
    client.setRequestHook([&](const QString &request) {
        if (!request.contains(u"<InvoiceAddRq"))
            return;
        client.setSilent(true); // QuickBooks takes the add and says nothing
        window.findChild<QPushButton *>(QStringLiteral("cmdStop"))->click();
        stopPressed = true;
    });
    const qsizetype boxes = prompts().size();
    window.cmdExport_Click();
    ASSERT_TRUE(stopPressed);
    ASSERT_EQ(prompts().size(), boxes + 1) << prompts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("Stopped while waiting for the QuickBooks Web Connector's answer.")))
        << prompts().last().toStdString();
    EXPECT_TRUE(prompts().last().contains(QStringLiteral("invoice \"5040\": sent, no answer: look in QuickBooks")))
        << prompts().last().toStdString();
    const std::optional<qb::UnansweredAddMark> mark = qb::UnansweredAddMark::fromText(
        connection().scalar(QStringLiteral("SELECT QbCopy FROM Invoice WHERE InvNomer = '5040'")).toText());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->number(), "5040");
    EXPECT_EQ(mark->customer(), "Acme Supply");
    EXPECT_EQ(mark->entries().size(), 2);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT TxnID FROM Invoice WHERE InvNomer = '5040'")).toText(), "");
}

// After a lost add, the rows still here take the ids of the lines
// QuickBooks made of them, by the rows the add sent, wherever they stand
// now: with the first line deleted here, the gift wrap, now the first row,
// keeps the id QuickBooks gave the gift wrap, and the next export deletes
// the installation's line rather than turning it into the gift wrap.
TEST_F(EditedExchanges, ALostAddsRowsKeepTheLinesQuickBooksMadeOfThemWhereverTheyStand)
{
    loseTheAdd(twoLines("5034"));
    if (HasFatalFailure())
        return;
    const QList<QDomElement> added = heldInvoices(QStringLiteral("5034"));
    ASSERT_EQ(added.size(), 1);
    QString giftWrapId;
    for (QDomElement line = added[0].firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
        if (elementText(line.firstChildElement(QStringLiteral("ItemRef")), "ListID") == u"50001-1")
            giftWrapId = elementText(line, "TxnLineID");
    ASSERT_FALSE(giftWrapId.isEmpty());
    {
        auto editor = openInvoice(QStringLiteral("5034"));
        deleteLine(*editor, 0);
        if (HasFatalFailure())
            return;
        save(*editor);
    }
    exportAndExpectQuickBooksHoldsWhatStandsHere(QStringLiteral("5034"), QStringLiteral("5034"));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '5034'")).toText(),
        giftWrapId);
    const QDomElement held = heldInvoices(QStringLiteral("5034")).value(0);
    const QDomElement only = held.firstChildElement(QStringLiteral("InvoiceLineRet"));
    EXPECT_EQ(elementText(only, "TxnLineID"), giftWrapId);
    EXPECT_TRUE(only.nextSiblingElement(QStringLiteral("InvoiceLineRet")).isNull());
}

// The same with a line inserted above the first here (the rows move down
// one: the installation stands in the gift wrap's row, the gift wrap in a
// new one): the installation and the gift wrap keep the ids of the lines
// QuickBooks made of them, and the new line is added there.
TEST_F(EditedExchanges, ALostAddsRowsKeepTheirLinesBelowALineInsertedAboveThem)
{
    loseTheAdd(twoLines("5035"));
    if (HasFatalFailure())
        return;
    const QList<QDomElement> added = heldInvoices(QStringLiteral("5035"));
    ASSERT_EQ(added.size(), 1);
    QHash<QString, QString> madeIds; // by item
    for (QDomElement line = added[0].firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
        madeIds.insert(elementText(line.firstChildElement(QStringLiteral("ItemRef")), "ListID"), elementText(line, "TxnLineID"));
    ASSERT_EQ(madeIds.size(), 2);
    {
        auto editor = openInvoice(QStringLiteral("5035"));
        ASSERT_TRUE(editor->rsD.setCurrentRow(0));
        editor->lines()->cmdInsert_Click();
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("Gift Wrap")));
        save(*editor);
    }
    exportAndExpectQuickBooksHoldsWhatStandsHere(QStringLiteral("5035"), QStringLiteral("5035"));
    QStringList here;
    db::Statement lines = connection().prepare(QStringLiteral(
        "SELECT InvoiceDetail.TxnLineID, Product.ListID FROM InvoiceDetail LEFT JOIN Product"
        " ON InvoiceDetail.ProductKey = Product.ProductKey WHERE InvoiceDetail.InvNomer = '5035' ORDER BY InvoiceDetail.InvDetKey"));
    ASSERT_TRUE(lines.exec({}));
    while (lines.next())
        here << lines.value(QStringLiteral("ListID")).toText() + u' ' + lines.value(QStringLiteral("TxnLineID")).toText();
    lines.finish();
    ASSERT_EQ(here.size(), 3);
    EXPECT_EQ(here[1], QStringLiteral("50000-1 ") + madeIds.value(QStringLiteral("50000-1")));
    EXPECT_EQ(here[2], QStringLiteral("50001-1 ") + madeIds.value(QStringLiteral("50001-1")));
    EXPECT_TRUE(here[0].startsWith(QStringLiteral("50001-1 ")));
    EXPECT_FALSE(madeIds.values().contains(here[0].section(u' ', 1))) << here.join(u'\n').toStdString();
}

// Stop is the export window's default button: Enter typed while the run
// waits for QuickBooks, the keys in the window's report, presses it.
TEST_F(EditedExchanges, EnterWhileTheExportRunsPressesStop)
{
    settings.timeoutSeconds = 300;
    makeInvoice(twoLines("5041"));
    if (HasFatalFailure())
        return;
    frmExport window(connection());
    window.pbRegim = QStringLiteral("Invoice");
    window.load();
    window.show();
    auto *report = window.findChild<QTextEdit *>(QStringLiteral("Text1"));
    ASSERT_NE(report, nullptr);
    bool entered = false;
    client.setRequestHook([&](const QString &request) {
        if (!request.contains(u"<InvoiceAddRq"))
            return;
        client.setSilent(true);
        report->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(report, Qt::Key_Return);
        entered = true;
    });
    const qsizetype boxes = prompts().size();
    window.cmdExport_Click();
    ASSERT_TRUE(entered);
    ASSERT_EQ(prompts().size(), boxes + 1) << prompts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("Stopped while waiting for the QuickBooks Web Connector's answer.")))
        << prompts().last().toStdString();
}
