// The round trips of opening and saving each kind of editor on a server
// across the network, counted by a proxy between the program and the
// server (client turns, not time): a stored document opens in a handful,
// a save takes a handful whatever its size, and the lock on the last
// number used is held for two. A change that adds a trip fails here. On a
// file the same steps run and must store the same documents.

#include "documents/frame/editorfixture.h"

#include "core/connection/rememberedreads.h"
#include "core/fillers/templatecombo.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/save/salessave.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/payments/payment.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "documents/pos/frmenteritem.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/frame/listframe.h"
#include "lists/masterdata/customerlist1.h"
#include "preview/window/previewopener.h"
#include "platform/ui/responder.h"
#include "support/editorclerk.h"
#include "support/latencyproxy.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <vector>
#include <functional>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

// The most round trips each step may take on the server: at most 4 to
// open and 6 to save. The invoice's new save is held to the 5 it takes, so
// that no change adds a trip unnoticed.
constexpr long long kMostOpenTrips = 4;
constexpr long long kMostSaveTrips = 6;
// A session's first editor of a kind is held to what it takes: a new
// document 3 (its lists and own reads, the check of its proposed number,
// what depends on the header), a stored one 2.
constexpr long long kMostFirstNewTrips = 3;
constexpr long long kMostFirstOpenTrips = 2;

// The point of sale's open in a session's first is held to the 1 it takes:
// the departments, the filter's list of statuses, the items' first screen
// and the empty receipt go in one exchange.
constexpr long long kMostPosOpenTrips = 1;
// Its first save is held to the 4 it takes however many receipts took
// numbers since the last invoice: LastNum, the number's search, and the
// lock's two.
constexpr long long kMostPosFirstSaveTrips = 4;

// A payment's save is held to the 5 it takes (its read-back, screen
// template included, comes with the commit), and a new payment's window,
// the session's first too, to the 1 it takes (its lists, number, rows, the
// kind's screen templates and a document it is opened from in one
// exchange).
constexpr long long kMostPaymentSaveTrips = 5;
constexpr long long kMostPaymentNewTrips = 1;

struct KindLimits
{
    const char *kind;
    long long open;
    long long save;     // a new document
    long long resave;   // one line changed
    long long openNew;  // a new document's editor
};

// A work order whose lines no longer match its assembly's composition asks
// whether to store it; what the order names is read before the question,
// so that a row another clerk deleted refuses the save before it is asked,
// in the exchange that reads the composition: no read more than a plain
// re-save's (as many for 10 lines as for 300).
constexpr long long kMostCompositionResaveTrips = kMostSaveTrips;

const KindLimits kKinds[] = {
    { "Invoice", kMostOpenTrips, 5, kMostSaveTrips, kMostOpenTrips },
    { "POrder", kMostOpenTrips, kMostSaveTrips, kMostSaveTrips, kMostOpenTrips },
    { "Receiver", kMostOpenTrips, kMostSaveTrips, kMostSaveTrips, kMostOpenTrips },
    { "WorkOrder", kMostOpenTrips, kMostSaveTrips, kMostCompositionResaveTrips, kMostOpenTrips },
    { "Transfer", kMostOpenTrips, kMostSaveTrips, kMostSaveTrips, kMostOpenTrips },
};

class EditorTripsDbTest : public tiz::test::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::installReceivingEditor({});
        tiz::documents::registerPurchaseOrderKind();
        tiz::documents::registerStockMoveKinds();
        run(QStringLiteral("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (2, 'Shop', 0), (3, 'Yard', 0)"));
        run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName) VALUES (1, 'C1', 'Carla')"));
        run(QStringLiteral("INSERT INTO Vendor (VendorKey, VendorNomer, FullName) VALUES (1, 'V1', 'Vera')"));
        for (int i = 1; i <= kItems; ++i)
            run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, ProdType,"
                               " YourCost, SalesPrice, NonStock, NonDepleting) VALUES (?, ?, ?, ?, 2, 1, 2, 0, 0)"),
                { i, code(i), code(i), code(i) });
        // Stock on every location: no warning stops a save.
        run(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Quantity, Costs, Status, Transfer,"
                           " Warehouse) SELECT ProductKey, 100000, 100000, 0, 0, 0, w.PKey FROM Product,"
                           " Warehouse w WHERE ProdType = 2"));
        run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, InvDescription,"
                           " ProdType, YourCost) VALUES (900, 'T1', 'Table', 'Table', 'A table', 12, 40)"));
        for (int i = 1; i <= 3; ++i)
            run(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (900, ?, 1)"), { i });
        for (int i = 1; i <= kInvoices; ++i)
            run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Date, Total, Status,"
                               " Warehouse) VALUES (?, ?, 0, 1, '2025-12-01', 100, 0, 1)"),
                { 1000 + i, QStringLiteral("I%1").arg(i) });
        if (db().engine() != tiz::db::Engine::Postgres)
            return;
        proxy = std::make_unique<tiz::bench::LatencyProxy>(database.parameters().host, database.parameters().port);
        ASSERT_TRUE(proxy->isListening());
        ASSERT_NO_FATAL_FAILURE(openDistant());
    }
    // Items on the register's shelf, keys from 2001, codes "PS0001" on,
    // listed after every other item.
    void stockTheShelf(int count)
    {
        for (int i = 1; i <= count; ++i)
            run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, InvDescription,"
                               " KeyCode, SalesPrice, TaxInv, ProdType) VALUES (?, ?, ?, ?, 'On the shelf', 'Shelf',"
                               " 2.5, 1, 2)"),
                { 2000 + i, QStringLiteral("PS%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Shelf %1").arg(i),
                  QStringLiteral("Shelf %1").arg(i, 4, 10, QLatin1Char('0')) });
    }
    // The register of a shop whose receipts print without a preview (each
    // one kept in `printed`), the last invoice "0007000", its receipts next.
    void setUpRegister(std::vector<tiz::preview::PrintRequest> &printed)
    {
        // The receipts' built-in template exists already (made once per
        // company, not per session).
        {
            QComboBox templates;
            ASSERT_TRUE(Module1::FillTemplateCombo(db(), &templates, QStringLiteral("SaleReceipt")));
        }
        folder.writeFile(QStringLiteral("Pradmoor.ini"), "[POS]\nPreview=0\nGroup=Cash Sale\n");
        tiz::preview::setTemplatePreviewOpener(
            [&printed](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow, QWidget *) {
                printed.push_back(request);
            });
        run(QStringLiteral("UPDATE LastNum SET InvNomer = '0007000'"));
        run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status, Warehouse)"
                           " VALUES ('0007000', 0, 1, '2025-12-01', 100, 0, 1)"));
    }
    // The next payment window: paid and saved.
    void answerPayment()
    {
        responder.answerModal([](QDialog &dialog) {
            auto *payment = dynamic_cast<tiz::documents::frmTotalPOS *>(&dialog);
            if (!payment)
                return int(QDialog::Rejected);
            payment->txtPayment->setText(QStringLiteral("10"));
            payment->cmdSave->click();
            return payment->result();
        });
    }
    void openDistant()
    {
        const tiz::db::ConnectionParameters &direct = database.parameters();
        distant = std::make_unique<tiz::db::Connection>();
        ASSERT_TRUE(distant->open(tiz::db::ConnectionParameters::postgres(QStringLiteral("127.0.0.1"), proxy->port(),
                                                                          direct.database, direct.user,
                                                                          direct.password)))
            << tiz::test::errorsOf(*distant).toStdString();
    }
    // A session that has opened no editor yet: a connection of its own and
    // no reads learnt.
    void freshSession()
    {
        tiz::core::RememberedReads::forgetAll();
        if (proxy)
            openDistant();
    }
    void TearDown() override
    {
        distant.reset();
        proxy.reset();
        EditorFixture::TearDown();
    }

    static QString code(int item) { return QStringLiteral("IT%1").arg(item, 4, 10, QLatin1Char('0')); }
    bool onServer() const { return proxy != nullptr; }
    // The program's connection: through the proxy on a server.
    tiz::db::Connection &program() { return distant ? *distant : db(); }

    // What was sent without waiting for its answer (a list's query) is
    // counted before the next step begins: the proxy's threads may see it
    // a moment later.
    void letTheProxyCatchUp()
    {
        if (!proxy)
            return;
        long long seen = 0;
        do {
            seen = proxy->turns();
            QThread::msleep(20);
        } while (proxy->turns() != seen);
    }

    // The client turns `step` took (0 on a file).
    long long tripsOf(const std::function<void()> &step)
    {
        const long long before = proxy ? proxy->turns() : 0;
        step();
        return proxy ? proxy->turns() - before : 0;
    }

    std::unique_ptr<DocumentEditor> openKind(const QString &kind, std::int64_t documentKey = -1)
    {
        auto editor = std::make_unique<DocumentEditor>(program());
        editor->pbRegim = kind;
        editor->pbInvKey = QString::number(documentKey);
        editor->pbNew = documentKey < 0;
        editor->pbManufacture = kind == QLatin1String("WorkOrder");
        EXPECT_TRUE(editor->Form_Load()) << kind.toStdString() << " " << responder.lastPrompt().toStdString();
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(editor.get(), &activation);
        return editor;
    }

    // The session's first editor of the kind learns its lists: a document
    // of two lines saved.
    void learnKind(const QString &kind)
    {
        auto warm = openKind(kind);
        tiz::bench::prepareEditorHeader(*warm, kind);
        fillLines(*warm, kind, 2);
        ASSERT_TRUE(saved(*warm));
    }

    static void fillLines(DocumentEditor &editor, const QString &kind, int count)
    {
        tiz::bench::fillEditorLines(editor, kind, count, kItems, code);
    }

    // Saves and tells whether the editor took it without a question (a
    // work order asks whether its lines become the assembly's composition:
    // no).
    bool saved(DocumentEditor &editor)
    {
        const bool workOrder = editor.pbRegim == QLatin1String("WorkOrder");
        if (workOrder)
            responder.answerMessage(tiz::ui::vbNo);
        const int before = responder.messages().size();
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
        EXPECT_EQ(responder.messages().size(), before + (workOrder ? 1 : 0)) << responder.lastPrompt().toStdString();
        return !editor.pbNew && !editor.cmdUpdate->isEnabled();
    }

    static constexpr int kItems = 50;
    static constexpr int kInvoices = 200;
    std::unique_ptr<tiz::bench::LatencyProxy> proxy;
    std::unique_ptr<tiz::db::Connection> distant;
};

struct Trips
{
    long long openNew = 0;
    long long open = 0;
    long long saveNew = 0;
    long long resave = 0;
};

// Every document editor kind at 10 and at 300 lines: the open of a new
// document, the open of the stored document, its first save and a re-save
// of one changed line.
TEST_F(EditorTripsDbTest, DocumentEditorsOpenAndSaveInAFewRoundTrips)
{
    for (const KindLimits &limits : kKinds) {
        const char *kindName = limits.kind;
        const QString kind = QLatin1String(kindName);
        SCOPED_TRACE(kindName);
        ASSERT_NO_FATAL_FAILURE(learnKind(kind));
        for (int lines : { 10, 300 }) {
            SCOPED_TRACE(lines);
            Trips trips;
            std::unique_ptr<DocumentEditor> editor;
            trips.openNew = tripsOf([&] { editor = openKind(kind); });
            tiz::bench::prepareEditorHeader(*editor, kind);
            fillLines(*editor, kind, lines);
            trips.saveNew = tripsOf([&] { ASSERT_TRUE(saved(*editor)); });
            const std::int64_t stored = editor->pbInvKey.toLongLong();
            editor.reset();
            std::unique_ptr<DocumentEditor> reopened;
            trips.open = tripsOf([&] { reopened = openKind(kind, stored); });
            ASSERT_EQ(reopened->rsD.recordCount(), lines);
            const char *quantity = kind == QLatin1String("Receiver") ? "ToDayReceiv" : "Quantity";
            reopened->rsD.setValueAt(lines / 2, reopened->rsD.fieldIndex(QLatin1String(quantity)), 9);
            reopened->RecalcTotals();
            trips.resave = tripsOf([&] { ASSERT_TRUE(saved(*reopened)); });
            EXPECT_EQ(count(QStringLiteral("%1 WHERE %2 = ?")
                                .arg(kind == QLatin1String("Receiver") ? QStringLiteral("ReceiverDetail")
                                         : kind == QLatin1String("POrder") ? QStringLiteral("POrderDetail")
                                                                            : QStringLiteral("InvoiceDetail"),
                                     kind == QLatin1String("Receiver") ? QStringLiteral("ReceiverNomer")
                                         : kind == QLatin1String("POrder") ? QStringLiteral("POrdNomer")
                                                                            : QStringLiteral("InvNomer")),
                            { Value(reopened->pbInvNomer) }),
                      lines);
            std::fprintf(stderr, "%s %d lines: open new %lld, open %lld, save new %lld, re-save %lld\n", kindName,
                         lines, trips.openNew, trips.open, trips.saveNew, trips.resave);
            if (onServer()) {
                EXPECT_LE(trips.openNew, limits.openNew);
                EXPECT_LE(trips.open, limits.open);
                EXPECT_LE(trips.saveNew, limits.save);
                EXPECT_LE(trips.resave, limits.resave);
            }
        }
    }
}

// The session's first editor of each kind, new and stored: the lists its
// fillers will read are known before they run and go ahead with the
// document's reads, so it opens in as few round trips as a later one. The
// kind's built-in template exists already (made once per company, not per
// session).
TEST_F(EditorTripsDbTest, FirstEditorOfAKindInASessionOpensInAFewRoundTrips)
{
    for (const char *kindName :
         { "Invoice", "SaleReceipt", "Estimate", "Order", "POrder", "Receiver", "WorkOrder", "Transfer" }) {
        const QString kind = QLatin1String(kindName);
        SCOPED_TRACE(kindName);
        std::int64_t stored = 0;
        {
            auto first = openKind(kind);
            tiz::bench::prepareEditorHeader(*first, kind);
            fillLines(*first, kind, 3);
            ASSERT_TRUE(saved(*first));
            stored = first->pbInvKey.toLongLong();
        }
        ASSERT_NO_FATAL_FAILURE(freshSession());
        std::unique_ptr<DocumentEditor> editor;
        const long long openNew = tripsOf([&] { editor = openKind(kind); });
        EXPECT_EQ(editor->rsD.recordCount(), 1);
        EXPECT_FALSE(editor->header(editor->numberColumn()).toText().trimmed().isEmpty());
        EXPECT_GT(editor->cmbTemplate->count(), 2);
        editor.reset();
        ASSERT_NO_FATAL_FAILURE(freshSession());
        const long long open = tripsOf([&] { editor = openKind(kind, stored); });
        EXPECT_EQ(editor->rsD.recordCount(), 3);
        EXPECT_EQ(editor->pbInvKey.toLongLong(), stored);
        std::fprintf(stderr, "%s first of the session: open new %lld, open %lld\n", kindName, openNew, open);
        if (onServer()) {
            EXPECT_LE(openNew, kMostFirstNewTrips);
            EXPECT_LE(open, kMostFirstOpenTrips);
        }
    }
}

// The session's first payment editor, new and stored, as the first editor
// of a document kind.
TEST_F(EditorTripsDbTest, FirstPaymentOfASessionOpensInAFewRoundTrips)
{
    auto openPayment = [this](std::int64_t key) {
        auto editor = std::make_unique<tiz::documents::Payment>(program());
        editor->pbRegim = QStringLiteral("Payment");
        editor->pbPaymentKey = QString::number(key);
        editor->pbNew = key < 0;
        editor->pbCustomer = key < 0 ? 1 : 0;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    };
    std::int64_t stored = 0;
    {
        auto first = openPayment(-1);
        tiz::db::Recordset &rows = first->rsD;
        rows.setValueAt(0, rows.fieldIndex("Payment"), QStringLiteral("Invoice"));
        rows.setValueAt(0, rows.fieldIndex("InvKey"), 1001);
        rows.setValueAt(0, rows.fieldIndex("InvNomer"), QStringLiteral("I1"));
        rows.setValueAt(0, rows.fieldIndex("Date"), QStringLiteral("2025-12-01"));
        rows.setValueAt(0, rows.fieldIndex("BalanceDue"), 100.0);
        rows.setValueAt(0, rows.fieldIndex("PaidAmount"), 5.0);
        first->SetChanged(true);
        first->cmdUpdate_Click();
        ASSERT_FALSE(first->pbNew) << responder.lastPrompt().toStdString();
        stored = first->pbPaymentKey.toLongLong();
    }
    ASSERT_NO_FATAL_FAILURE(freshSession());
    std::unique_ptr<tiz::documents::Payment> editor;
    const long long openNew = tripsOf([&] { editor = openPayment(-1); });
    EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Carla"));
    EXPECT_GT(editor->cmbTemplate->count(), 2);
    editor.reset();
    ASSERT_NO_FATAL_FAILURE(freshSession());
    const long long open = tripsOf([&] { editor = openPayment(stored); });
    EXPECT_EQ(editor->rsD.recordCount(), 1);
    EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Carla"));
    std::fprintf(stderr, "Payment first of the session: open new %lld, open %lld\n", openNew, open);
    if (onServer()) {
        EXPECT_LE(openNew, kMostPaymentNewTrips);
        EXPECT_LE(open, kMostFirstOpenTrips);
    }
    // The other payment kinds, new, for the customer or vendor 1.
    for (const char *kindName : { "PaymentOrd", "PaymentVen", "PaymentVenOrd" }) {
        SCOPED_TRACE(kindName);
        const bool vendor = QByteArray(kindName).startsWith("PaymentVen");
        for (int session = 0; session < 2; ++session) {
            // The first open makes the kind's built-in template.
            ASSERT_NO_FATAL_FAILURE(freshSession());
            const long long trips = tripsOf([&] {
                editor = std::make_unique<tiz::documents::Payment>(program());
                editor->pbRegim = QLatin1String(kindName);
                editor->pbPaymentKey = QStringLiteral("-1");
                editor->pbNew = true;
                editor->pbCustomer = 1;
                EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
            });
            EXPECT_EQ(editor->txtCustomNomer->text(), vendor ? QStringLiteral("Vera") : QStringLiteral("Carla"));
            editor.reset();
            std::fprintf(stderr, "%s first of the session: open new %lld\n", kindName, trips);
            if (onServer() && session == 1) {
                EXPECT_LE(trips, kMostPaymentNewTrips);
            }
        }
    }
    // A vendor payment opened from a receipt, the receipt's open balance
    // taken, as the receipt's Pay opens it: its read goes with the load's.
    run(QStringLiteral("INSERT INTO Receiver (ReceiverKey, ReceiverNomer, Vendor, Total, Date) "
                       "VALUES (700, 'R700', 1, 40, '2025-12-01')"));
    ASSERT_NO_FATAL_FAILURE(freshSession());
    const long long fromReceipt = tripsOf([&] {
        editor = std::make_unique<tiz::documents::Payment>(program());
        editor->pbRegim = QStringLiteral("PaymentVen");
        editor->pbPaymentKey = QStringLiteral("-1");
        editor->pbNew = true;
        editor->pbCustomer = 1;
        editor->pbInvKey = 700;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
    });
    EXPECT_EQ(editor->rsD.value(QStringLiteral("InvNomer")).toText(), QStringLiteral("R700"));
    EXPECT_DOUBLE_EQ(editor->rsD.value(QStringLiteral("PaidAmount")).toDouble(), 40.0);
    std::fprintf(stderr, "PaymentVen from a receipt, first of the session: open new %lld\n", fromReceipt);
    if (onServer()) {
        EXPECT_LE(fromReceipt, kMostPaymentNewTrips);
    }
}

// A work order or transfer done for a customer: its name comes with the
// read-back after each save and with the stored order's open.
TEST_F(EditorTripsDbTest, StockMovesForACustomerSaveInAFewRoundTrips)
{
    for (const char *kindName : { "WorkOrder", "Transfer" }) {
        const QString kind = QLatin1String(kindName);
        SCOPED_TRACE(kindName);
        Trips trips;
        auto editor = openKind(kind);
        tiz::bench::prepareEditorHeader(*editor, kind);
        ASSERT_TRUE(editor->party()->takeParty(1));
        fillLines(*editor, kind, 10);
        trips.saveNew = tripsOf([&] { ASSERT_TRUE(saved(*editor)); });
        EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Carla"));
        const std::int64_t stored = editor->pbInvKey.toLongLong();
        editor.reset();
        std::unique_ptr<DocumentEditor> reopened;
        trips.open = tripsOf([&] { reopened = openKind(kind, stored); });
        EXPECT_EQ(reopened->txtCustomNomer->text(), QStringLiteral("Carla"));
        EXPECT_EQ(reopened->header(QStringLiteral("Customer")).toInteger(), 1);
        reopened->rsD.setValueAt(4, reopened->rsD.fieldIndex(QStringLiteral("Quantity")), 9);
        reopened->RecalcTotals();
        trips.resave = tripsOf([&] { ASSERT_TRUE(saved(*reopened)); });
        EXPECT_EQ(reopened->txtCustomNomer->text(), QStringLiteral("Carla"));
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = ? ORDER BY"
                                               " InvDetKey LIMIT 1 OFFSET 4"),
                                { Value(reopened->pbInvNomer) })
                             .toDouble(),
                         9);
        std::fprintf(stderr, "%s for a customer: open %lld, save new %lld, re-save %lld\n", kindName, trips.open,
                     trips.saveNew, trips.resave);
        if (onServer()) {
            EXPECT_LE(trips.open, kMostOpenTrips);
            EXPECT_LE(trips.saveNew, kMostSaveTrips);
            EXPECT_LE(trips.resave, kind == QLatin1String("WorkOrder") ? kMostCompositionResaveTrips : kMostSaveTrips);
        }
    }
}

// A stored document opened again and pointed at rows it did not name (a
// customer or vendor, ship via, terms, a location, a destination) holds
// them in its save's last batch: the re-save takes the round trips of a
// re-save that names nothing anew.
TEST_F(EditorTripsDbTest, AReSaveNamingRowsAnewTakesNoMoreRoundTrips)
{
    run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName) VALUES (2, 'C2', 'Nadia')"));
    run(QStringLiteral("INSERT INTO Vendor (VendorKey, VendorNomer, FullName) VALUES (2, 'V2', 'Nadia')"));
    run(QStringLiteral("INSERT INTO ShipMethod (PKey, ShippingMethod, Inactive) VALUES (70, 'Raft', 0)"));
    run(QStringLiteral("INSERT INTO PaymentTerms (PKey, PaymentTerm, Inactive) VALUES (70, 'Net 17 days', 0)"));
    struct Case
    {
        const char *kind;
        std::vector<std::pair<const char *, int>> named;  // header column, the key it names anew
    };
    const Case cases[] = {
        { "Invoice", { { "Customer", 2 }, { "ShipMethod", 70 }, { "TermPkey", 70 }, { "Warehouse", 3 } } },
        { "POrder", { { "Vendor", 2 }, { "ShipMethod", 70 }, { "TermPkey", 70 } } },
        { "Receiver", { { "Vendor", 2 }, { "TermsKey", 70 } } },
        { "Transfer", { { "Customer", 2 }, { "TermPkey", 2 } } },
    };
    for (const Case &c : cases) {
        const QString kind = QLatin1String(c.kind);
        SCOPED_TRACE(c.kind);
        ASSERT_NO_FATAL_FAILURE(learnKind(kind));
        auto editor = openKind(kind);
        tiz::bench::prepareEditorHeader(*editor, kind);
        fillLines(*editor, kind, 10);
        ASSERT_TRUE(saved(*editor));
        const std::int64_t stored = editor->pbInvKey.toLongLong();
        editor.reset();
        const char *quantity = kind == QLatin1String("Receiver") ? "ToDayReceiv" : "Quantity";
        long long trips[2] = {};
        for (const bool namesAnew : { false, true }) {
            auto reopened = openKind(kind, stored);
            reopened->rsD.setValueAt(4, reopened->rsD.fieldIndex(QLatin1String(quantity)), namesAnew ? 9 : 8);
            for (const auto &[column, key] : c.named) {
                if (namesAnew) {
                    ASSERT_TRUE(reopened->setHeader(QLatin1String(column), key)) << column;
                }
            }
            reopened->RecalcTotals();
            trips[namesAnew] = tripsOf([&] { ASSERT_TRUE(saved(*reopened)); });
        }
        const auto read = openKind(kind, stored);
        for (const auto &[column, key] : c.named)
            EXPECT_EQ(read->header(QLatin1String(column)).toInteger(), key) << column;
        std::fprintf(stderr, "%s re-save: %lld, naming rows anew: %lld\n", c.kind, trips[0], trips[1]);
        if (onServer()) {
            EXPECT_LE(trips[1], trips[0]);
        }
    }
}

// A new document of each kind, opened after the kind's first document of
// the session was opened and saved, and again after a document was saved
// since (its next number differs from the one the last new document
// checked).
TEST_F(EditorTripsDbTest, NewDocumentsOpenInAFewRoundTrips)
{
    for (const char *kindName : { "Invoice", "POrder", "Receiver" }) {
        const QString kind = QLatin1String(kindName);
        SCOPED_TRACE(kindName);
        ASSERT_NO_FATAL_FAILURE(learnKind(kind));
        QString previous;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            std::unique_ptr<DocumentEditor> editor;
            const long long trips = tripsOf([&] { editor = openKind(kind); });
            // The new document proposes the number after the last one saved
            // and holds one empty line.
            const QString number = editor->header(editor->numberColumn()).toText().trimmed();
            EXPECT_FALSE(number.isEmpty());
            EXPECT_NE(number, previous);
            previous = number;
            EXPECT_EQ(editor->rsD.recordCount(), 1);
            std::fprintf(stderr, "%s new: %lld\n", kindName, trips);
            if (onServer()) {
                EXPECT_LE(trips, kMostOpenTrips);
            }
            tiz::bench::prepareEditorHeader(*editor, kind);
            fillLines(*editor, kind, 3);
            ASSERT_TRUE(saved(*editor));
            EXPECT_EQ(editor->pbInvNomer.trimmed(), number);
        }
    }
}

// A receipt under a purchase order with a payment on it: the save reads the
// order's payments for its question along with its first read, so a save
// and a re-save stay within the limit, and the question still names the
// payment each time (No: it stays on the order).
TEST_F(EditorTripsDbTest, ReceiptUnderAnOrderSavesInAFewRoundTrips)
{
    const QString kind = QStringLiteral("Receiver");
    run(QStringLiteral("INSERT INTO POrder (POrdKey, POrdNomer, Vendor) VALUES (500, 'PO-500', 1)"));
    run(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount)"
                       " VALUES ('VP1', 'POrder', 500, 'PO-500', 25)"));
    ASSERT_NO_FATAL_FAILURE(learnKind(kind));
    auto saveAnsweringNo = [this](DocumentEditor &editor) {
        const int before = responder.messages().size();
        responder.answerMessage(tiz::ui::vbNo);
        editor.SetChanged(true);
        const long long trips = tripsOf([&] { editor.cmdUpdate_Click(); });
        EXPECT_FALSE(editor.pbNew);
        EXPECT_EQ(responder.messages().size(), before + 1);
        EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("You have Payment # VP1; to Purchase Order")))
            << responder.lastPrompt().toStdString();
        return trips;
    };
    auto editor = openKind(kind);
    tiz::bench::prepareEditorHeader(*editor, kind);
    editor->setHeader(QStringLiteral("POrdKey"), 500);
    editor->setHeader(QStringLiteral("POrdNomer"), QStringLiteral("PO-500"));
    fillLines(*editor, kind, 10);
    const long long saveNew = saveAnsweringNo(*editor);
    editor->rsD.setValueAt(5, editor->rsD.fieldIndex(QStringLiteral("ToDayReceiv")), 9);
    editor->RecalcTotals();
    const long long resave = saveAnsweringNo(*editor);
    EXPECT_EQ(count(QStringLiteral("PaymentDetailVen WHERE Payment = 'POrder' AND InvKey = 500")), 1);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = ? AND ToDayReceiv = 9"),
                    { Value(editor->pbInvNomer) }),
              1);
    std::fprintf(stderr, "Receiver under an order: save new %lld, re-save %lld\n", saveNew, resave);
    if (onServer()) {
        EXPECT_LE(saveNew, kMostSaveTrips);
        EXPECT_LE(resave, kMostSaveTrips);
    }
}

// A new adjustment lists every inventory part with its stock; its save
// stores the counted differences.
TEST_F(EditorTripsDbTest, NewAdjustmentOpensInAFewRoundTrips)
{
    auto openCount = [this] {
        auto window = std::make_unique<tiz::documents::frmAdjust>(program());
        window->pbReceiverKey = -1;
        window->pbNew = true;
        window->pbReceiverNomer = QStringLiteral("novyireceiverdlja");
        EXPECT_TRUE(window->Form_Load()) << responder.lastPrompt().toStdString();
        return window;
    };
    auto countAndSave = [](tiz::documents::frmAdjust &window) {
        tiz::db::Recordset &rows = window.rsD;
        const int counted = rows.fieldIndex("NewQuantity"), onHand = rows.fieldIndex("On_Hand");
        for (int row = 0; row < 3; ++row)
            rows.setValueAt(row, counted, QString::number(rows.valueAt(row, onHand).toDouble() + 1));
        window.RecalcAdjustment();
        window.SetChanged(true);
        return window.cmdUpdate_Click();
    };
    ASSERT_TRUE(countAndSave(*openCount()));
    QString previous;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<tiz::documents::frmAdjust> window;
        const long long trips = tripsOf([&] { window = openCount(); });
        EXPECT_GE(window->rsD.recordCount(), kItems);
        const QString number = window->header(QStringLiteral("ReceiverNomer")).toText().trimmed();
        EXPECT_FALSE(number.isEmpty());
        EXPECT_NE(number, previous);
        previous = number;
        std::fprintf(stderr, "Adjustment new: %lld\n", trips);
        if (onServer()) {
            EXPECT_LE(trips, kMostOpenTrips);
        }
        ASSERT_TRUE(countAndSave(*window)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = ?"), { Value(number) }), 3);
    }
}

// The session's first new count: its number, lists and first screen of
// items are known to the code and go ahead in one exchange, as the first
// editor of every other kind.
TEST_F(EditorTripsDbTest, FirstCountOfASessionOpensInAFewRoundTrips)
{
    ASSERT_NO_FATAL_FAILURE(freshSession());
    std::unique_ptr<tiz::documents::frmAdjust> window;
    const long long trips = tripsOf([&] {
        window = std::make_unique<tiz::documents::frmAdjust>(program());
        window->pbReceiverKey = -1;
        window->pbNew = true;
        EXPECT_TRUE(window->Form_Load()) << responder.lastPrompt().toStdString();
    });
    EXPECT_GE(window->rsD.recordCount(), kItems);
    EXPECT_FALSE(window->header(QStringLiteral("ReceiverNomer")).toText().trimmed().isEmpty());
    EXPECT_GT(window->cmbWarehouse->count(), 1);
    std::fprintf(stderr, "Adjustment new, first of the session: %lld\n", trips);
    if (onServer()) {
        EXPECT_LE(trips, kMostOpenTrips);
    }
}

// A customer payment applied to 10 and to 200 invoices.
TEST_F(EditorTripsDbTest, PaymentOpensAndSavesInAFewRoundTrips)
{
    auto newPayment = [this](int applications) {
        auto editor = std::make_unique<tiz::documents::Payment>(program());
        editor->pbRegim = QStringLiteral("Payment");
        editor->pbPaymentKey = QStringLiteral("-1");
        editor->pbNew = true;
        editor->pbCustomer = 1;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        tiz::db::Recordset &rows = editor->rsD;
        for (int row = 0; row < applications; ++row) {
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            rows.setValueAt(row, rows.fieldIndex("Payment"), QStringLiteral("Invoice"));
            rows.setValueAt(row, rows.fieldIndex("InvKey"), 1001 + row);
            rows.setValueAt(row, rows.fieldIndex("InvNomer"), QStringLiteral("I%1").arg(row + 1));
            rows.setValueAt(row, rows.fieldIndex("Date"), QStringLiteral("2025-12-01"));
            rows.setValueAt(row, rows.fieldIndex("BalanceDue"), 100.0);
            rows.setValueAt(row, rows.fieldIndex("PaidAmount"), 5.0);
        }
        return editor;
    };
    auto save = [this](tiz::documents::Payment &editor) {
        const int before = responder.messages().size();
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
        EXPECT_EQ(responder.messages().size(), before) << responder.lastPrompt().toStdString();
        return !editor.pbNew;
    };
    {
        auto warm = newPayment(2);
        ASSERT_TRUE(save(*warm));
    }
    for (int applications : { 10, 200 }) {
        SCOPED_TRACE(applications);
        Trips trips;
        std::unique_ptr<tiz::documents::Payment> editor;
        trips.openNew = tripsOf([&] { editor = newPayment(applications); });
        trips.saveNew = tripsOf([&] { ASSERT_TRUE(save(*editor)); });
        const std::int64_t stored = editor->pbPaymentKey.toLongLong();
        editor.reset();
        std::unique_ptr<tiz::documents::Payment> reopened;
        trips.open = tripsOf([&] {
            reopened = std::make_unique<tiz::documents::Payment>(program());
            reopened->pbRegim = QStringLiteral("Payment");
            reopened->pbPaymentKey = QString::number(stored);
            reopened->pbNew = false;
            EXPECT_TRUE(reopened->Form_Load());
        });
        ASSERT_EQ(reopened->rsD.recordCount(), applications);
        reopened->rsD.setValueAt(applications / 2, reopened->rsD.fieldIndex("PaidAmount"), 7.0);
        trips.resave = tripsOf([&] { ASSERT_TRUE(save(*reopened)); });
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(PaidAmount) FROM PaymentDetail WHERE PaymentNomer = ?"),
                                { reopened->header(QStringLiteral("PaymentNomer")) })
                             .toDouble(),
                         applications * 5.0 + 2);
        std::fprintf(stderr, "Payment %d applications: open new %lld, open %lld, save new %lld, re-save %lld\n",
                     applications, trips.openNew, trips.open, trips.saveNew, trips.resave);
        if (onServer()) {
            EXPECT_LE(trips.openNew, kMostPaymentNewTrips);
            EXPECT_LE(trips.open, kMostOpenTrips);
            EXPECT_LE(trips.saveNew, kMostPaymentSaveTrips);
            EXPECT_LE(trips.resave, kMostPaymentSaveTrips);
        }
    }
}

// What a save names costs it no round trip: an invoice made from a sales
// order that takes the order's two payments (the order's row, the
// customer's and the moves go with the save's last batch), and a payment
// applied to an invoice and a sales order at once (both documents and the
// customer are locked by one statement).
TEST_F(EditorTripsDbTest, SavesThatNameOrdersAndSeveralKindsOfDocumentTakeNoMoreRoundTrips)
{
    run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer, Date, Total, Status) VALUES"
                       " (5001, 'SO-1', 1, '2025-12-01', 100, 0), (5002, 'SO-2', 1, '2025-12-01', 100, 0)"));
    run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status)"
                       " VALUES ('P-1', 'Order', 5001, 'SO-1', 20, 0), ('P-2', 'Order', 5001, 'SO-1', 30, 0)"));
    ASSERT_NO_FATAL_FAILURE(learnKind(QStringLiteral("Invoice")));
    auto invoice = openKind(QStringLiteral("Invoice"));
    tiz::bench::prepareEditorHeader(*invoice, QStringLiteral("Invoice"));
    fillLines(*invoice, QStringLiteral("Invoice"), 10);
    invoice->setHeader(QStringLiteral("OrdKey"), 5001);
    invoice->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("SO-1"));
    invoice->SetChanged(true);
    responder.answerMessage(tiz::ui::vbYes);
    const long long invoiceTrips = tripsOf([&] { invoice->cmdUpdate_Click(); });
    ASSERT_FALSE(invoice->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?"),
                    { Value(invoice->pbInvKey.toLongLong()) }),
              2);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Order'")), 0);

    auto payment = std::make_unique<tiz::documents::Payment>(program());
    payment->pbRegim = QStringLiteral("Payment");
    payment->pbPaymentKey = QStringLiteral("-1");
    payment->pbNew = true;
    payment->pbCustomer = 1;
    ASSERT_TRUE(payment->Form_Load()) << responder.lastPrompt().toStdString();
    tiz::db::Recordset &rows = payment->rsD;
    const struct
    {
        const char *word;
        int key;
        const char *number;
    } applied[] = { { "Invoice", 1001, "I1" }, { "Order", 5002, "SO-2" } };
    for (int row = 0; row < 2; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, rows.fieldIndex("Payment"), QString::fromLatin1(applied[row].word));
        rows.setValueAt(row, rows.fieldIndex("InvKey"), applied[row].key);
        rows.setValueAt(row, rows.fieldIndex("InvNomer"), QString::fromLatin1(applied[row].number));
        rows.setValueAt(row, rows.fieldIndex("Date"), QStringLiteral("2025-12-01"));
        rows.setValueAt(row, rows.fieldIndex("BalanceDue"), 100.0);
        rows.setValueAt(row, rows.fieldIndex("PaidAmount"), 5.0);
    }
    payment->SetChanged(true);
    const int shown = responder.messages().size();
    const long long paymentTrips = tripsOf([&] { payment->cmdUpdate_Click(); });
    ASSERT_FALSE(payment->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM SOrder WHERE InvKey = 5002")).toDouble(), 95);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = 1001")).toDouble(), 95);
    std::fprintf(stderr, "invoice taking its order's payments: save %lld; payment on an invoice and an order: save %lld\n",
                 invoiceTrips, paymentTrips);
    if (onServer()) {
        EXPECT_LE(invoiceTrips, kMostSaveTrips);
        EXPECT_LE(paymentTrips, kMostSaveTrips);
    }
}

// The point of sale on a list longer than its first screen: the screen's
// open; the first scan of the session, of a code the first screen does not
// hold (a query for the code, not the list read up to it); and the save of
// the first receipt after the last invoice, of the 200th and of the 600th
// (the number is looked for outside the lock, and the save and its lock
// take the same round trips however many receipts took numbers since). The
// save comes once the rest of the list is read, as it is while the cashier
// works.
TEST_F(EditorTripsDbTest, PointOfSaleOpensScansAndSavesInAFewRoundTrips)
{
    constexpr int kShelfItems = 300;
    stockTheShelf(kShelfItems);
    std::vector<tiz::preview::PrintRequest> printed;
    ASSERT_NO_FATAL_FAILURE(setUpRegister(printed));
    const QString scanned = QStringLiteral("PS%1").arg(kShelfItems, 4, 10, QLatin1Char('0'));
    const std::int64_t scannedKey
        = scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"), { scanned }).toInteger();
    int receiptsBefore = 0, saves = 0;
    constexpr int kMostSince = 600;
    for (const int since : { 1, 200, kMostSince }) {
        SCOPED_TRACE(since);
        for (; receiptsBefore < since - 1; ++receiptsBefore)
            run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, KeyCode, Status) VALUES (?, 0, 'Cash Sale', 0)"),
                { QStringLiteral("%1").arg(7001 + receiptsBefore, 7, 10, QLatin1Char('0')) });
        ASSERT_NO_FATAL_FAILURE(freshSession());
        std::unique_ptr<tiz::documents::frmPOS> screen;
        const long long open = tripsOf([&] {
            screen = std::make_unique<tiz::documents::frmPOS>(program());
            EXPECT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
        });
        ASSERT_TRUE(screen->items().rows().hasUnreadRows());
        std::int32_t key = 0;
        QString description;
        QString name;
        const long long scan = tripsOf([&] { name = screen->GetItem(scanned, key, description); });
        EXPECT_EQ(name, QStringLiteral("Shelf %1").arg(kShelfItems, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(key, scannedKey);
        EXPECT_EQ(description, QStringLiteral("On the shelf"));
        screen->AddItem(2, 0);
        // The rest of the list comes while the cashier works (a generous bound
        // that only keeps a fault from hanging the test).
        for (int pass = 0; screen->readingItems() && pass < 6000; ++pass) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_FALSE(screen->readingItems());
        EXPECT_EQ(screen->items().current().key, scannedKey);
        answerPayment();
        const long long save = tripsOf([&] { screen->cmdReceipt_Click(); });
        const QString number = QStringLiteral("%1").arg(7000 + since, 7, 10, QLatin1Char('0'));
        ASSERT_EQ(printed.size(), size_t(++saves)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(printed.back().records.value(0).name, number);
        EXPECT_EQ(screen->pbInvNomer, number);
        EXPECT_EQ(scalar(QStringLiteral("SELECT KeyCode FROM Invoice WHERE InvNomer = ?"), { number }).toText(),
                  QStringLiteral("Cash Sale"));
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toDouble(),
                         5.0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ProductKey FROM InvoiceDetail WHERE InvNomer = ?"), { number })
                      .toInteger(),
                  scannedKey);
        EXPECT_DOUBLE_EQ(
            scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = ?"), { number }).toDouble(), 2);
        EXPECT_TRUE(screen->receipt().isEmpty());
        ++receiptsBefore;
        std::fprintf(stderr, "Point of sale, receipt %d since the last invoice: open %lld, first scan %lld, save %lld"
                             " (lock held %lld)\n",
                     since, open, scan, save, screen->lockRoundTrips());
        if (onServer()) {
            EXPECT_LE(open, kMostPosOpenTrips);
            EXPECT_LE(scan, 1);
            EXPECT_LE(save, kMostPosFirstSaveTrips);
            EXPECT_LE(screen->lockRoundTrips(), 2);
        }
    }
    // The station's next receipt follows its last search: the number is
    // found in the exchange that reads LastNum.
    std::unique_ptr<tiz::documents::frmPOS> screen = std::make_unique<tiz::documents::frmPOS>(program());
    ASSERT_TRUE(screen->Form_Load());
    for (const int since : { kMostSince + 1, kMostSince + 2 }) {
        std::int32_t key = 0;
        QString description;
        screen->GetItem(scanned, key, description);
        screen->AddItem(1, 0);
        answerPayment();
        for (int pass = 0; screen->readingItems() && pass < 6000; ++pass) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        const long long save = tripsOf([&] { screen->cmdReceipt_Click(); });
        EXPECT_EQ(screen->pbInvNomer, QStringLiteral("%1").arg(7000 + since, 7, 10, QLatin1Char('0')));
        std::fprintf(stderr, "Point of sale, receipt %d since the last invoice, the station's next: save %lld\n",
                     since, save);
        if (onServer() && since == kMostSince + 2) {
            EXPECT_LE(save, 3);
        }
    }
    tiz::preview::setTemplatePreviewOpener({});
}

// A scanned item past the first screen, added by its key once the register
// no longer holds it as found (the cashier's entry names the key it
// looked up; the grid taking the focus lets the found item go): the key is
// asked for in one round trip, and the rest of the list is not read for it.
TEST_F(EditorTripsDbTest, PointOfSaleAddsAScannedItemByItsKeyWithoutReadingTheList)
{
    constexpr int kShelfItems = 300;
    stockTheShelf(kShelfItems);
    std::vector<tiz::preview::PrintRequest> printed;
    ASSERT_NO_FATAL_FAILURE(setUpRegister(printed));
    ASSERT_NO_FATAL_FAILURE(freshSession());
    auto screen = std::make_unique<tiz::documents::frmPOS>(program());
    ASSERT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
    std::int32_t key = 0;
    QString description;
    screen->GetItem(QStringLiteral("PS%1").arg(kShelfItems, 4, 10, QLatin1Char('0')), key, description);
    ASSERT_EQ(key, 2000 + kShelfItems);
    screen->items().forgetFound();
    bool added = false;
    const long long trips = tripsOf([&] { added = screen->AddItem(2, key); });
    ASSERT_TRUE(added) << responder.lastPrompt().toStdString();
    EXPECT_EQ(screen->items().current().key, key);
    ASSERT_FALSE(screen->receipt().isEmpty());
    std::fprintf(stderr, "Point of sale, a scanned item added by its key: %lld round trips\n", trips);
    if (onServer()) {
        EXPECT_LE(trips, 1);
        EXPECT_TRUE(screen->items().rows().hasUnreadRows());
    }
    tiz::preview::setTemplatePreviewOpener({});
}

// Events are handled until the list's reader has asked for the rows after
// the first `firstRows` (the server computes them, or some have come).
void waitUntilTheRestIsAskedFor(tiz::db::Recordset &rows, int firstRows)
{
    // A generous bound that only keeps a fault from hanging the test.
    for (int pass = 0; rows.hasUnreadRows() && !rows.waitsForServer() && rows.rowsRead() <= firstRows; ++pass) {
        ASSERT_LT(pass, 6000);
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

constexpr int kListFirstRows = tiz::lists::ListFrame::kFirstScreenRows;

// A save costs its own round trips whatever lists are docked and still
// being read: an invoice saved with the invoice and item lists docked, their
// rows after the first screen not asked for yet or asked for and not read.
// The lists then read on, every row once, and show the invoice once
// refreshed.
TEST_F(EditorTripsDbTest, AnInvoiceSavedWhileDockedListsAreStillReadTakesItsOwnRoundTrips)
{
    // Both lists many passes of their reader long: on a quiet machine the
    // readers take a pass at each turn of the event loop, so a list of one or
    // two passes was read whole while the test waited for the other's turn.
    constexpr int kMore = 40000;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                .arg(kMore);
    run(numbers
        + QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, ProdType)"
                         " SELECT 10000 + i, 'L' || i, 'L' || i, 'L' || i, 2 FROM n"));
    run(numbers
        + QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Total, Status, Warehouse)"
                         " SELECT 20000 + i, 'J' || i, 0, 1, 100, 0, 1 FROM n"));
    ASSERT_NO_FATAL_FAILURE(learnKind(QStringLiteral("Invoice")));
    Filter filter;
    filter.pbFilterIni = false;
    // Last, the item list sorted by a stock figure: its first screen comes
    // from the list's own query (no query of its own), which reads on.
    struct Case {
        bool asked;
        bool byFigure;
        const char *name;
    };
    for (const Case &c : { Case { false, false, "the rest not asked for yet" },
                           Case { true, false, "the rest asked for" },
                           Case { true, true, "the item list sorted by its stock on hand" } }) {
        SCOPED_TRACE(c.name);
        const bool asked = c.asked;
        InvoiceList1 invoices;
        invoices.regim = QStringLiteral("Invoice");
        invoices.setConnection(&program());
        invoices.setFilter(&filter);
        ASSERT_TRUE(invoices.LoadList()) << tiz::test::errorsOf(program()).toStdString();
        CustomerList1 items;
        items.regim = QStringLiteral("Product");
        items.setConnection(&program());
        items.setFilter(&filter);
        ASSERT_TRUE(items.LoadList()) << tiz::test::errorsOf(program()).toStdString();
        if (c.byFigure) {
            items.DataGrid1_HeadClick(items.rsList()->fieldIndex(QStringLiteral("On_Hand")));
            ASSERT_FALSE(items.rsList()->readFailed()) << tiz::test::errorsOf(program()).toStdString();
        }
        tiz::db::Recordset &invoiceRows = *invoices.rsList();
        tiz::db::Recordset &itemRows = *items.rsList();
        // Each list's reader takes its first turn: the rest is asked for.
        if (asked) {
            ASSERT_NO_FATAL_FAILURE(waitUntilTheRestIsAskedFor(invoiceRows, kListFirstRows));
            ASSERT_NO_FATAL_FAILURE(waitUntilTheRestIsAskedFor(itemRows, kListFirstRows));
        }
        ASSERT_TRUE(invoiceRows.hasUnreadRows());
        ASSERT_TRUE(itemRows.hasUnreadRows());
        auto editor = openKind(QStringLiteral("Invoice"));
        tiz::bench::prepareEditorHeader(*editor, QStringLiteral("Invoice"));
        fillLines(*editor, QStringLiteral("Invoice"), 10);
        bool stored = false;
        letTheProxyCatchUp();
        const long long save = tripsOf([&] { stored = saved(*editor); });
        ASSERT_TRUE(stored) << responder.lastPrompt().toStdString();
        const std::int64_t key = editor->pbInvKey.toLongLong();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer ="
                                        " (SELECT InvNomer FROM Invoice WHERE InvKey = ?)"),
                         { key })
                      .toInteger(),
                  10);
        std::fprintf(stderr, "Invoice saved with two lists docked (%s): %lld round trips\n", c.name, save);
        if (onServer()) {
            EXPECT_LE(save, kKinds[0].save);
        }
        for (tiz::db::Recordset *rows : { &invoiceRows, &itemRows }) {
            while (rows->hasUnreadRows())
                ASSERT_TRUE(rows->readMore(1000)) << tiz::test::errorsOf(program()).toStdString();
            EXPECT_FALSE(rows->readFailed());
        }
        for (const auto &[rows, column] : { std::pair { &invoiceRows, QStringLiteral("InvKey") },
                                            std::pair { &itemRows, QStringLiteral("CustomerKey") } }) {
            const int index = rows->fieldIndex(column);
            ASSERT_GE(index, 0) << column.toStdString();
            QSet<std::int64_t> keys;
            for (int row = 0; row < rows->recordCount(); ++row) {
                const std::int64_t rowKey = rows->valueAt(row, index).toInteger();
                EXPECT_FALSE(keys.contains(rowKey)) << column.toStdString() << " " << rowKey;
                keys.insert(rowKey);
            }
        }
        EXPECT_GE(itemRows.recordCount(), kItems + kMore);
        EXPECT_GE(invoiceRows.recordCount(), kInvoices + kMore);
        ASSERT_TRUE(invoices.LoadList());
        while (invoices.rsList()->hasUnreadRows())
            ASSERT_TRUE(invoices.rsList()->readMore(1000));
        EXPECT_GE(invoices.rsList()->findRowWithNumber(invoices.rsList()->fieldIndex(QStringLiteral("InvKey")), double(key)), 0);
    }
}

// The register right after its open and a scan, its list still coming:
// the first receipt's save takes its own round trips, and a department
// picked first asks for the department's first item instead of reading
// the list to find it.
TEST_F(EditorTripsDbTest, PointOfSaleSavesAndPicksADepartmentWhileItsListIsStillComing)
{
    constexpr int kShelfItems = 300;
    stockTheShelf(kShelfItems);
    // The yard's items sort after every shelf item, past the first screen.
    for (int i = 1; i <= 3; ++i)
        run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, KeyCode, SalesPrice,"
                           " ProdType) VALUES (?, ?, ?, ?, 'Yard', 4, 2)"),
            { 2500 + i, QStringLiteral("PY%1").arg(i), QStringLiteral("Yard %1").arg(4 - i),
              QStringLiteral("Yard %1").arg(4 - i) });
    std::vector<tiz::preview::PrintRequest> printed;
    ASSERT_NO_FATAL_FAILURE(setUpRegister(printed));
    const QString scanned = QStringLiteral("PS%1").arg(kShelfItems, 4, 10, QLatin1Char('0'));
    answerPayment();
    ASSERT_NO_FATAL_FAILURE(freshSession());
    auto screen = std::make_unique<tiz::documents::frmPOS>(program());
    ASSERT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
    std::int32_t key = 0;
    QString description;
    screen->GetItem(scanned, key, description);
    ASSERT_EQ(key, 2000 + kShelfItems);
    screen->AddItem(2, 0);
    // The list's reader takes its first turn: the rest is asked for.
    ASSERT_NO_FATAL_FAILURE(waitUntilTheRestIsAskedFor(screen->items().rows(), tiz::documents::PosItemList::kFirstRows));
    letTheProxyCatchUp();
    const long long save = tripsOf([&] { screen->cmdReceipt_Click(); });
    ASSERT_EQ(printed.size(), size_t(1)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(screen->pbInvNomer, QStringLiteral("0007001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProductKey FROM InvoiceDetail WHERE InvNomer = '0007001'")).toInteger(),
              2000 + kShelfItems);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = '0007001'")).toDouble(),
                     2);
    std::fprintf(stderr, "Point of sale, first receipt right after the open and a scan: save %lld (lock held %lld)\n",
                 save, screen->lockRoundTrips());
    if (onServer()) {
        EXPECT_LE(save, kMostPosFirstSaveTrips);
        EXPECT_LE(screen->lockRoundTrips(), 2);
    }
    // Every item comes once.
    tiz::db::Recordset &rows = screen->items().rows();
    while (rows.hasUnreadRows())
        ASSERT_TRUE(rows.readMore(1000)) << tiz::test::errorsOf(program()).toStdString();
    EXPECT_EQ(rows.recordCount(), kItems + 1 + kShelfItems + 3);

    // A department picked first in a session.
    ASSERT_NO_FATAL_FAILURE(freshSession());
    screen = std::make_unique<tiz::documents::frmPOS>(program());
    ASSERT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
    const QList<QListWidgetItem *> yard = screen->lstDepartmernt->findItems(QStringLiteral("Yard"), Qt::MatchExactly);
    ASSERT_EQ(yard.size(), 1);
    screen->lstDepartmernt->setCurrentItem(yard.front());
    const long long department = tripsOf([&] { screen->positionOnDepartment(); });
    EXPECT_EQ(screen->items().current().key, 2503);  // "Yard 1"
    EXPECT_TRUE(screen->items().rows().hasUnreadRows());
    std::fprintf(stderr, "Point of sale, a department picked first: %lld round trips\n", department);
    if (onServer()) {
        EXPECT_LE(department, 1);
    }
    tiz::preview::setTemplatePreviewOpener({});
}

// A bar code scanned into the entry window at once after the register
// opens on a company of many items, before the list's rest has come and
// while it is being read: the code is answered by one lookup of that item,
// never by reading the list (the rows read when it is answered are those
// read before the scan).
TEST_F(EditorTripsDbTest, PointOfSaleAnswersTheFirstScanOfALargeCompanyByOneLookup)
{
    constexpr int kMany = 100000;
    run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, KeyCode, SalesPrice,"
                       " ProdType) SELECT 100000 + i, 'M' || i, 'M' || i, 'Many ' || i, 'Many', 3, 2 FROM n")
            .arg(kMany));
    // A bar code two items share (a pack and its single): the first in the
    // list's order is taken.
    run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, KeyCode, SalesPrice,"
                       " ProdType) VALUES (300001, 'M77777', 'Many 77777 single', 'Many 77777 single', 'Many', 1, 2)"));
    std::vector<tiz::preview::PrintRequest> printed;
    ASSERT_NO_FATAL_FAILURE(setUpRegister(printed));
    // The list's last item, one from its middle, one whose code is shared.
    const struct Case {
        const char *code;
        std::int32_t key;
        bool restAskedFor;
    } cases[] = { { "M99999", 100000 + 99999, false },
                  { "M50000", 150000, true },
                  { "M77777", 177777, false },
                  { "M77777", 177777, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(freshSession());
        auto screen = std::make_unique<tiz::documents::frmPOS>(program());
        ASSERT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
        tiz::db::Recordset &rows = screen->items().rows();
        if (c.restAskedFor) {
            ASSERT_NO_FATAL_FAILURE(waitUntilTheRestIsAskedFor(rows, tiz::documents::PosItemList::kFirstRows));
            letTheProxyCatchUp();
        }
        tiz::documents::frmEnterItem entry(*screen);
        entry.Form_Load();
        const int readBefore = rows.rowsRead();
        entry.txtCod->setText(QLatin1String(c.code));
        const long long scan = tripsOf([&] { entry.cmdOK_Click(); });
        EXPECT_EQ(entry.lblFullName->text(), QStringLiteral("Many %1").arg(c.key - 100000));
        const int readAtScan = rows.rowsRead();
        entry.txtQty->setText(QStringLiteral("2"));
        const long long add = tripsOf([&] { entry.cmdOK_Click(); });
        ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
        EXPECT_EQ(screen->receipt().rows().valueAt(0, tiz::documents::PosReceipt::ProductKey).toInteger(), c.key);
        std::fprintf(stderr,
                     "Point of sale, first scan of %d items (rest %s): scan %lld, add %lld round trips;"
                     " rows read %d before, %d at the scan, %d after the add\n",
                     kMany, c.restAskedFor ? "asked for" : "not asked for", scan, add, readBefore, readAtScan,
                     rows.rowsRead());
        if (onServer()) {
            EXPECT_LE(scan, 1);
            EXPECT_EQ(add, 0);
            EXPECT_EQ(readAtScan, readBefore);
            EXPECT_TRUE(rows.hasUnreadRows());
        }
    }
    tiz::preview::setTemplatePreviewOpener({});
}

}  // namespace
