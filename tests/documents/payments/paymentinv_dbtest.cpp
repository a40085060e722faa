/*
 * Exercises the payment list viewer PaymentInv against a real database, and checks that saving,
 * deleting or voiding payments keeps each document's stored BalanceDue equal to its balance view.
 * Rows are seeded through PaymentFixture helpers (addParty, addDocument, run, insert, scalar,
 * count, open), and the code then drives the editors' click handlers directly. Each modal dialog
 * those handlers open is answered by a callback queued on the responder, which receives the dialog
 * and returns its result code, so the callback must be queued before the click that opens the
 * dialog. PaymentFromInvoiceDbTest installs the payment editors in SetUp and clears them in
 * TearDown. StoredBalancesDbTest repeats the balance checks for the four document kinds listed in
 * kSides.
 */
#include "documents/payments/paymentfixture.h"

#include "core/balances/applieddocuments.h"
#include "core/connection/database.h"
#include "core/editors/recordeditors.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/payments/paymenteditorinstaller.h"
#include "documents/payments/paymentinv.h"
#include "layouts/preview/frmpreview.h"
#include "lists/records/documentdeleter.h"
#include "platform/db/transaction.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <thread>

using tiz::Value;
using tiz::documents::Payment;
using tiz::documents::PaymentInv;

namespace {

// Base fixture: adds a viewer factory, a payment seeder and a reader of the grid's visible
// headings to PaymentFixture.
class PaymentInvDbTest : public tiz::test::PaymentFixture
{
protected:
    // Builds a viewer in the given mode for a document and party, then loads it. The keys are
    // narrowed to 32 bits because the viewer's fields take std::int32_t. The document number is
    // always "D1", which is why the title check in the first test expects "Invoice Number:D1". A
    // failed Form_Load is only an EXPECT, so the viewer is still returned and the caller's own
    // checks still run.
    std::unique_ptr<PaymentInv> view(const QString &mode, std::int64_t document, std::int64_t party)
    {
        auto viewer = std::make_unique<PaymentInv>(db());
        // The public fields are set before Form_Load is called; nothing here reloads the viewer if
        // they change later.
        viewer->pbRegim = mode;
        viewer->pbInvKey = std::int32_t(document);
        viewer->pbInvNomer = QStringLiteral("D1");
        viewer->pbCustomer = std::int32_t(party);
        // On failure the responder's last prompt is streamed, showing what the load asked or
        // reported.
        EXPECT_TRUE(viewer->Form_Load()) << responder.lastPrompt().toStdString();
        return viewer;
    }
    // A stored payment of `table` with one application.
    void addPayment(const QString &table, const QString &detail, const QString &number, const QString &word,
                    std::int64_t document, double amount, int status = 0)
    {
        // The table name is spliced in with arg(), so one helper serves both Payment and
        // PaymentVen; the number, amount and status are bound parameters.
        run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Customer, PaidAmount, Status) VALUES (?, 1, ?, ?)").arg(table),
            { number, amount, status });
        // The application row carries the same number and status as the header, so a status-2
        // payment is closed in both tables.
        addApplication(detail, number, word, document, amount, status);
    }
    // The shown column headings of the viewer's grid.
    static QStringList headings(const PaymentInv &viewer)
    {
        // Collects captions in model column order and skips hidden columns, so a comparison checks
        // both which headings show and their order.
        QStringList shown;
        const tiz::grid::RecordsetModel *model = viewer.grdPaymentInv->recordsetModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!model->columnSettings(c).hidden)
                shown << model->columnSettings(c).caption;
        return shown;
    }
};

// The listed rows of each mode and their sum: closed payments (status 2)
// are left out; an empty list sums to "0.00".
TEST_F(PaymentInvDbTest, ListsAndSumsTheCountedRows)
{
    // Seeds one customer and one vendor, then an invoice, a sales order and a purchase order of
    // 500 each.
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 500);
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("S1"), carla, 500);
    const std::int64_t porder = addDocument(QStringLiteral("POrder"), QStringLiteral("PO1"), victor, 500);
    addPayment(QStringLiteral("Payment"), QStringLiteral("PaymentDetail"), QStringLiteral("P1"), QStringLiteral("Invoice"), invoice, 40);
    addPayment(QStringLiteral("Payment"), QStringLiteral("PaymentDetail"), QStringLiteral("P2"), QStringLiteral("Invoice"), invoice, 60.5);
    // P3 has status 2; its 1000 must appear neither in the rows nor in the total.
    addPayment(QStringLiteral("Payment"), QStringLiteral("PaymentDetail"), QStringLiteral("P3"), QStringLiteral("Invoice"), invoice, 1000, 2);
    // Reuses the number P1 in the vendor tables, so a mode reading the wrong table would show an
    // extra row.
    addPayment(QStringLiteral("PaymentVen"), QStringLiteral("PaymentDetailVen"), QStringLiteral("P1"), QStringLiteral("POrder"), porder, 12.25);
    // Links the invoice to the sales order; "Sold" on that order then lists this invoice.
    run(QStringLiteral("UPDATE Invoice SET OrdKey = ? WHERE InvKey = ?"), { Value(static_cast<long long>(order)), Value(static_cast<long long>(invoice)) });
    // One row of expectations per viewer mode: document shown, row count, formatted total, caption
    // of the total's label, visible headings.
    struct Case
    {
        const char *mode;
        std::int64_t document;
        int rows;
        const char *total;
        const char *label;
        QStringList headings;
    };
    const QStringList paymentHeadings = { QStringLiteral("Payment Num."), QStringLiteral("Date Paid"),
                                          QStringLiteral("Applied Amount"), QStringLiteral("Paid Amount") };
    // Worked numbers. "Payment" on the invoice gives P1 40 + P2 60.5 = 100.50 over 2 rows, with P3
    // left out. "PaymentOrd" on the order finds no payment applied to it, so 0 rows and "0.00".
    // "PaymentVenOrd" on the purchase order gives the single 12.25. "PaymentVen" on the purchase
    // order lists nothing. "Sold" lists the one linked invoice of 500. "Received" finds nothing.
    const Case cases[] = {
        { "Payment", invoice, 2, "100.50", "Paid Total:", paymentHeadings },
        { "PaymentOrd", order, 0, "0.00", "Paid Total:", paymentHeadings },
        { "PaymentVenOrd", porder, 1, "12.25", "Paid Total:", paymentHeadings },
        { "PaymentVen", porder, 0, "0.00", "Paid Total:", paymentHeadings },
        { "Sold", order, 1, "500.00", "Sold Total",
          { QStringLiteral("Invoice Num."), QStringLiteral("Date"), QStringLiteral("Total") } },
        { "Received", porder, 0, "0.00", "Received Total",
          { QStringLiteral("Receive Num."), QStringLiteral("Date"), QStringLiteral("Total") } },
    };
    // Each case loads a fresh viewer; SCOPED_TRACE adds the mode to any failure message in the
    // loop body.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto viewer = view(QLatin1String(c.mode), c.document, carla);
        EXPECT_EQ(viewer->rs.recordCount(), c.rows);
        EXPECT_EQ(viewer->lblPaidTotal->text(), QLatin1String(c.total));
        EXPECT_EQ(viewer->Label1->text(), QLatin1String(c.label));
        EXPECT_EQ(headings(*viewer), c.headings);
    }
    // The title combines the mode's document word with pbInvNomer as set by view().
    EXPECT_EQ(view(QStringLiteral("Payment"), invoice, carla)->windowTitle(),
              QStringLiteral("Payment of the Invoice Number:D1"));
}

// Ten applications of 12.3415 add up to 123.415 exactly, their doubles one
// by one to 123.41499999999998: the total shows the exact sum rounded once,
// for payments applied and for the invoices sold under an order alike.
TEST_F(PaymentInvDbTest, TheTotalIsTheExactSumOfTheStoredAmounts)
{
    // Ten payments of 12.3415 each on one invoice, and ten invoices of 12.3415 each sold under one
    // order.
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 500);
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("S1"), carla, 500);
    for (int i = 0; i < 10; ++i) {
        addPayment(QStringLiteral("Payment"), QStringLiteral("PaymentDetail"), QStringLiteral("P%1").arg(i),
                   QStringLiteral("Invoice"), invoice, 12.3415);
        // Each sold invoice gets a distinct number, I10 to I19, and is then linked to the order.
        const std::int64_t sold = addDocument(QStringLiteral("Invoice"), QStringLiteral("I%1").arg(10 + i), carla, 12.3415);
        run(QStringLiteral("UPDATE Invoice SET OrdKey = ? WHERE InvKey = ?"),
            { Value(static_cast<long long>(order)), Value(static_cast<long long>(sold)) });
    }
    // 10 × 12.3415 = 123.415, which rounds to 123.42. The double sum 123.41499999999998 would show
    // 123.41, so "123.42" can only come from summing exactly and rounding once.
    EXPECT_EQ(view(QStringLiteral("Payment"), invoice, carla)->lblPaidTotal->text(), QStringLiteral("123.42"));
    EXPECT_EQ(view(QStringLiteral("Sold"), order, carla)->lblPaidTotal->text(), QStringLiteral("123.42"));
}

// "&New" opens a new payment prefilled with the document; once it is saved
// the list shows it as the current row and the opener hears of the save,
// also after a later Edit that was cancelled.
TEST_F(PaymentInvDbTest, NewRefreshesAndTheSaveIsReported)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    // An invoice of 80 with an existing payment of 30 leaves 50 open for the new payment to
    // propose.
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 80);
    addPayment(QStringLiteral("Payment"), QStringLiteral("PaymentDetail"), QStringLiteral("OLD"), QStringLiteral("Invoice"), invoice, 30);
    auto viewer = view(QStringLiteral("Payment"), invoice, carla);
    ASSERT_EQ(viewer->rs.recordCount(), 1);
    QString openedAs;
    // Queued before cmdNew_Click. The callback records the editor's mode, checks that the editor
    // opened as new, saves it through its own Update handler and accepts the dialog.
    responder.answerModal([&openedAs](QDialog &dialog) {
        auto &editor = dynamic_cast<Payment &>(dialog);
        openedAs = editor.pbRegim;
        EXPECT_TRUE(editor.pbNew);
        EXPECT_TRUE(editor.cmdUpdate_Click());
        return int(QDialog::Accepted);
    });
    viewer->cmdNew_Click();
    EXPECT_EQ(openedAs, QStringLiteral("Payment"));
    // pbNeedSave is what the opener reads to learn that a payment was saved.
    EXPECT_TRUE(viewer->pbNeedSave);
    ASSERT_EQ(viewer->rs.recordCount(), 2);
    // After the refresh the list holds 2 rows, and the saved payment is current at index 1, the
    // second row.
    EXPECT_EQ(viewer->rs.currentRow(), 1);
    // 30 + 50 = 80: the total now covers the whole invoice.
    EXPECT_EQ(viewer->lblPaidTotal->text(), QStringLiteral("80.00"));
    // The new payment applied the 50 still open.
    EXPECT_DOUBLE_EQ(viewer->rs.value(3).toDouble(), 50);
    // A rejected Edit must not clear the flag set by the earlier save, and must write no Payment
    // row.
    responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
    viewer->cmdEdit_Click();
    EXPECT_TRUE(viewer->pbNeedSave);
    EXPECT_EQ(count(QStringLiteral("Payment")), 2);
}

// Edit of a purchase order's payment opens the vendor payment editor; in
// "Sold" and "Received" there is nothing to add or edit.
TEST_F(PaymentInvDbTest, EditModesAndInertLists)
{
    const std::int64_t victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t porder = addDocument(QStringLiteral("POrder"), QStringLiteral("PO1"), victor, 90);
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("S1"), carla, 90);
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 90);
    run(QStringLiteral("UPDATE Invoice SET OrdKey = ? WHERE InvKey = ?"), { Value(static_cast<long long>(order)), Value(static_cast<long long>(invoice)) });
    addPayment(QStringLiteral("PaymentVen"), QStringLiteral("PaymentDetailVen"), QStringLiteral("VP1"), QStringLiteral("POrder"), porder, 20);
    // The viewer is opened for the vendor party on the purchase order's payments.
    auto viewer = view(QStringLiteral("PaymentVenOrd"), porder, victor);
    QString editedAs, newAs;
    // Edit on a purchase order payment is expected to open the editor in "PaymentVen" mode, not in
    // the viewer's mode.
    responder.answerModal([&editedAs](QDialog &dialog) {
        editedAs = dynamic_cast<Payment &>(dialog).pbRegim;
        return int(QDialog::Rejected);
    });
    viewer->cmdEdit_Click();
    EXPECT_EQ(editedAs, QStringLiteral("PaymentVen"));
    // A rejected edit saved nothing, so the save flag stays false.
    EXPECT_FALSE(viewer->pbNeedSave);
    responder.answerModal([&newAs](QDialog &dialog) {
        newAs = dynamic_cast<Payment &>(dialog).pbRegim;
        return int(QDialog::Rejected);
    });
    // The recordset is moved past its last row before New; New opens in the viewer's own mode,
    // "PaymentVenOrd".
    viewer->rs.moveLast();
    viewer->rs.moveNext();
    viewer->cmdNew_Click();
    EXPECT_EQ(newAs, QStringLiteral("PaymentVenOrd"));
    // Both inert modes hide New and Edit. Calling the handlers directly must still open no dialog,
    // which is checked by comparing the responder's modal count before and after.
    for (const auto &[mode, document] : { std::pair { "Sold", order }, std::pair { "Received", porder } }) {
        SCOPED_TRACE(mode);
        auto inert = view(QLatin1String(mode), document, carla);
        EXPECT_TRUE(inert->cmdNew->isHidden());
        EXPECT_TRUE(inert->cmdEdit->isHidden());
        const int modals = responder.modalCount();
        // moveFirst gives Edit a current row, if there is one, so an empty selection cannot be the
        // reason nothing opens.
        inert->rs.moveFirst();
        inert->cmdEdit_Click();
        inert->cmdNew_Click();
        EXPECT_EQ(responder.modalCount(), modals);
    }
}

}  // namespace

namespace {

// The sales editor's "Paid &Amount" opens the viewer on the invoice; a
// payment added there shows in the editor's paid amount at once.
TEST_F(PaymentInvDbTest, SalesEditorPaidAmountShowsTheNewPayment)
{
    // Registers the payment editors with a callback that returns the test database, so the sales
    // editor's command can open the viewer.
    tiz::documents::installPaymentEditors([this] { return &db(); });
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 80);
    // Loads the stored invoice in the sales editor, not as new, keyed by its number as text.
    tiz::documents::DocumentEditor sales(db());
    sales.pbRegim = QStringLiteral("Invoice");
    sales.pbInvKey = QString::number(invoice);
    sales.pbNew = false;
    ASSERT_TRUE(sales.Form_Load()) << responder.lastPrompt().toStdString();
    QString viewerTitle;
    // Nested answers. The outer callback handles the viewer: it queues the answer for the payment
    // editor the viewer will open, clicks New, then closes the viewer as rejected. The inner
    // callback saves the payment and accepts.
    responder.answerModal([&viewerTitle, this](QDialog &dialog) {
        auto &viewer = dynamic_cast<PaymentInv &>(dialog);
        viewerTitle = viewer.windowTitle();
        responder.answerModal([](QDialog &editor) {
            EXPECT_TRUE(dynamic_cast<Payment &>(editor).cmdUpdate_Click());
            return int(QDialog::Accepted);
        });
        viewer.cmdNew_Click();
        return int(QDialog::Rejected);
    });
    // Enabled by hand before the click, because QAbstractButton::click does nothing on a disabled
    // button.
    sales.cmdPaid->setEnabled(true);
    sales.cmdPaid->click();
    // Empty registrations under both names undo installPaymentEditors, the same way the fixture's
    // TearDown does below.
    tiz::core::RecordEditors::install(QStringLiteral("Payment"), {});
    tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), {});
    EXPECT_EQ(viewerTitle, QStringLiteral("Payment of the Invoice Number:I1"));
    // Exactly one application row was written for the invoice.
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE InvKey = ?"), { Value(static_cast<long long>(invoice)) }), 1);
    // The editor's paid field already shows 80, the whole invoice, without being reloaded.
    EXPECT_DOUBLE_EQ(Module1::NumOrZero(Value(sales.txtPaid->text())), 80);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

}  // namespace

namespace {

// What a document stores as its balance and what its balance view shows.
struct Balances
{
    // BalanceDue as stored in the document's own table.
    double stored;
    // BalanceDue as the document's balance view computes it.
    double listed;
};

// Fixture whose invoices are created through the sales editor, so their stored balances come from
// the editor's own save.
class PaymentFromInvoiceDbTest : public PaymentInvDbTest
{
protected:
    // Base setup runs first; after a fatal failure there, nothing else is seeded.
    void SetUp() override
    {
        PaymentInvDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Registers the payment editors for every test of this fixture and of the fixtures derived
        // from it.
        tiz::documents::installPaymentEditors([this] { return &db(); });
        carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        // A product W1 with flags set to 1, inserted directly; insert returns its ProductKey for
        // the invoice lines.
        item = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, NonStock,"
                                     " NonDepleting) VALUES ('W1', 'W1', 'Widget', 1, 1, 1)"),
                      {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }
    // Clears the registered editors before the base teardown, so later tests do not open them.
    void TearDown() override
    {
        tiz::core::RecordEditors::install(QStringLiteral("Payment"), {});
        tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), {});
        PaymentInvDbTest::TearDown();
    }

    // An invoice of two at `price` as the sales editor stores it; its key.
    std::int64_t storedInvoice(const QString &number, double price)
    {
        // Key -1 with pbNew set loads a blank invoice, which the save then stores under a fresh
        // key.
        tiz::documents::DocumentEditor created(db());
        created.pbRegim = QStringLiteral("Invoice");
        created.pbInvKey = QStringLiteral("-1");
        created.pbNew = true;
        EXPECT_TRUE(created.Form_Load()) << responder.lastPrompt().toStdString();
        created.setHeader(QStringLiteral("InvNomer"), number);
        created.setHeader(QStringLiteral("Customer"), Value(static_cast<long long>(carla)));
        tiz::db::Recordset &lines = created.rsD;
        // One line: quantity 2 at price, with Extention = 2 × price; for a price of 27.92 that is
        // 55.84.
        const std::pair<const char *, Value> line[] = {
            { "ProductCode", QStringLiteral("W1") }, { "Description", QStringLiteral("Widget") },
            { "Taxable", QStringLiteral("N") },      { "Quantity", 2.0 },
            { "UnitPrice", price },                  { "Extention", 2 * price },
            { "ItemType", 1 },                       { "ProductKey", Value(static_cast<long long>(item)) },
        };
        // Every value is written into row 0 of the line recordset, and each write must succeed.
        for (const auto &[column, value] : line)
            EXPECT_TRUE(lines.setValueAt(0, lines.fieldIndex(QLatin1String(column)), value)) << column;
        // Totals are recalculated and the editor marked changed before the save, so the save has a
        // total and something to store.
        created.RecalcTotals();
        created.SetChanged(true);
        created.cmdUpdate_Click();
        // A disabled Update button after the click is the sign that the save went through.
        EXPECT_FALSE(created.cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        // The key is read back from pbInvKey after the save.
        return created.pbInvKey.toLongLong();
    }

    // The invoice as the list's Edit opens it.
    std::unique_ptr<tiz::documents::DocumentEditor> openInvoice(std::int64_t invoice)
    {
        // Opens a stored invoice as the list's Edit does: existing key, not new.
        auto sales = std::make_unique<tiz::documents::DocumentEditor>(db());
        sales->pbRegim = QStringLiteral("Invoice");
        sales->pbInvKey = QString::number(invoice);
        sales->pbNew = false;
        EXPECT_TRUE(sales->Form_Load()) << responder.lastPrompt().toStdString();
        return sales;
    }

    // The viewer that the invoice's command opens adds a payment, which
    // proposes the open balance and is saved.
    void answerWithANewPayment()
    {
        // Must be called just before the command that opens the viewer. The viewer adds one
        // payment through its New, the payment editor saves whatever amount it proposes, and the
        // viewer is then closed.
        responder.answerModal([this](QDialog &dialog) {
            auto &viewer = dynamic_cast<PaymentInv &>(dialog);
            responder.answerModal([](QDialog &editor) {
                EXPECT_TRUE(dynamic_cast<Payment &>(editor).cmdUpdate_Click());
                return int(QDialog::Accepted);
            });
            viewer.cmdNew_Click();
            return int(QDialog::Rejected);
        });
    }

    // Reads the stored balance from Invoice and the computed one from the InvPay view, both by
    // InvKey.
    Balances balances(std::int64_t invoice)
    {
        return { scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"),
                        { Value(static_cast<long long>(invoice)) })
                     .toDouble(),
                 scalar(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = ?"),
                        { Value(static_cast<long long>(invoice)) })
                     .toDouble() };
    }

    // Set in SetUp; used as the customer on every invoice of this fixture.
    std::int64_t carla = 0;
    // ProductKey of W1, set in SetUp.
    std::int64_t item = 0;
};

// A payment made from a stored invoice, by "Paid &Amount" or by Edit ›
// "Pa&yment under the Invoice": the payment's save stores the invoice's new
// balance, the invoice stays as unchanged as it was and closes without a
// question, and its stored balance reads back as the lists show it.
TEST_F(PaymentFromInvoiceDbTest, APaymentLeavesTheInvoiceUnchangedAndItsStoredBalanceTrue)
{
    using Editor = tiz::documents::DocumentEditor;
    // The two ways a stored invoice opens the payment viewer: the Paid Amount button, or the
    // mnuPayment menu action found by object name.
    const struct
    {
        const char *command;
        const char *number;
        double price;
        std::function<void(Editor &)> run;
    } cases[] = {
        { "Paid Amount", "P-1", 27.92, [](Editor &e) { e.cmdPaid->click(); } },
        { "Payment under the Invoice", "P-2", 6.25,
          [](Editor &e) { e.findChild<QAction *>(QStringLiteral("mnuPayment"))->trigger(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // A new invoice per case, with a distinct number, so the cases share no payments.
        const std::int64_t invoice = storedInvoice(QLatin1String(c.number), c.price);
        // Before any payment the stored balance is the whole total, 2 × price.
        ASSERT_DOUBLE_EQ(balances(invoice).stored, 2 * c.price);
        auto sales = openInvoice(invoice);
        ASSERT_FALSE(sales->cmdUpdate->isEnabled()) << "a stored invoice opens unchanged";
        ASSERT_TRUE(sales->cmdPaid->isEnabled());
        answerWithANewPayment();
        // Runs the command; the queued answers add a payment of the whole open balance.
        c.run(*sales);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(Value(sales->txtPaid->text())), 2 * c.price);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(sales->header(QStringLiteral("BalanceDue"))), 0);
        // The payment's own save already stored the balance, so the invoice has nothing left to
        // save.
        EXPECT_FALSE(sales->cmdUpdate->isEnabled()) << "a payment alone changes nothing to save";
        EXPECT_DOUBLE_EQ(balances(invoice).stored, 0) << "stored with the payment";
        // Closing must add no message, so no question about unsaved changes was asked.
        const int asked = responder.messages().size();
        sales->cmdClose_Click();
        EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(balances(invoice).stored, 0);
        EXPECT_DOUBLE_EQ(balances(invoice).listed, 0);
    }
}

// With unsaved edits the menu's payment keeps them: the invoice stays
// changed, and its save then stores the edits and the balance the payment
// left, without reporting the payment's write as someone else's.
TEST_F(PaymentFromInvoiceDbTest, AnEditedInvoiceKeepsItsEditsAndSavesAfterAPayment)
{
    // An invoice of 2 × 10 = 20, fully paid later by the proposed payment.
    const std::int64_t invoice = storedInvoice(QStringLiteral("E-1"), 10);
    auto sales = openInvoice(invoice);
    sales->show();
    // txtFields[19] is the field that reaches the Comments column, as the SELECT below checks.
    type(sales->txtFields[19], QStringLiteral("paid in cash"));
    ASSERT_TRUE(sales->cmdUpdate->isEnabled());
    answerWithANewPayment();
    sales->findChild<QAction *>(QStringLiteral("mnuPayment"))->trigger();
    // The payment must leave the unsaved edit pending and the text untouched.
    EXPECT_TRUE(sales->cmdUpdate->isEnabled());
    EXPECT_EQ(sales->txtFields[19]->text(), QStringLiteral("paid in cash"));
    // This save stores both the comment and a balance of 0, with no message, so the payment's
    // earlier write is not taken for someone else's change.
    sales->cmdUpdate_Click();
    EXPECT_FALSE(sales->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comments FROM Invoice WHERE InvKey = ?"),
                     { Value(static_cast<long long>(invoice)) })
                  .toText(),
              QStringLiteral("paid in cash"));
    EXPECT_DOUBLE_EQ(balances(invoice).stored, 0);
    EXPECT_DOUBLE_EQ(balances(invoice).listed, 0);
}

// A payment edited from the payments list: every document it applies to,
// or applied to before the save, stores its balance again.
TEST_F(PaymentFromInvoiceDbTest, EditingAPaymentStoresTheBalancesOfItsDocuments)
{
    // Invoice total 2 × 50 = 100.
    const std::int64_t invoice = storedInvoice(QStringLiteral("L-1"), 50);
    // Key -1 opens a new customer payment for carla, proposing a line for this invoice.
    auto payment = open(QStringLiteral("Payment"), -1, std::int32_t(carla), std::int32_t(invoice));
    // Pays 40 of the 100, so 100 − 40 = 60 is left.
    ASSERT_TRUE(payment->rsD.setValueAt(0, payment->rsD.fieldIndex(QStringLiteral("PaidAmount")), 40.0));
    payment->RecalcPaymentTotal();
    ASSERT_TRUE(payment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(balances(invoice).stored, 60);
    EXPECT_DOUBLE_EQ(balances(invoice).listed, 60);
    const std::int64_t key = payment->pbPaymentKey.toLongLong();
    // Closes the first editor before the payment is reopened by its saved key.
    payment.reset();

    auto stored = open(QStringLiteral("Payment"), key);
    ASSERT_EQ(stored->rsD.recordCount(), 1);
    // Makes the single application current, so Delete removes that row.
    stored->rsD.setCurrentRow(0);
    stored->cmdDelete_Click();
    // Saving without the application must give the invoice its 100 back in both readings.
    ASSERT_TRUE(stored->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(balances(invoice).stored, 100);
    EXPECT_DOUBLE_EQ(balances(invoice).listed, 100);
}

}  // namespace

namespace {

// The stored balance of every kind of document that takes payments, read
// back against the balance view's own sum of its applications.
class StoredBalancesDbTest : public PaymentFromInvoiceDbTest
{
protected:
    // Describes one document kind that takes payments and where its balances are read.
    struct Side
    {
        const char *mode;       // the payment editor's mode that pays the document
        const char *list;       // the payments list that deletes the payment
        const char *table;      // the document's table
        const char *keyColumn;
        const char *view;       // its balance view
        bool vendor;
    };
    // Customer invoice, sales order, vendor receiving and purchase order. Both vendor kinds are
    // paid through PaymentVen and both customer kinds through Payment. Every balance view is
    // queried by its InvKey column.
    static constexpr Side kSides[] = {
        { "Payment", "Payment", "Invoice", "InvKey", "InvPay", false },
        { "PaymentOrd", "Payment", "SOrder", "InvKey", "OrderSale", false },
        { "PaymentVen", "PaymentVen", "Receiver", "ReceiverKey", "ReceivPay", true },
        { "PaymentVenOrd", "PaymentVen", "POrder", "POrdKey", "POrderPay", true },
    };

    // Adds the vendor that pays the two vendor kinds.
    void SetUp() override
    {
        PaymentFromInvoiceDbTest::SetUp();
        if (HasFatalFailure())
            return;
        victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    }

    // Vendor documents belong to victor, customer documents to carla.
    std::int64_t partyOf(const Side &side) const { return side.vendor ? victor : carla; }

    // The table and key column come from the side. The view is always filtered on InvKey, whatever
    // the table's key column is named.
    Balances balancesOf(const Side &side, std::int64_t key)
    {
        const QList<Value> keyValue { Value(static_cast<long long>(key)) };
        return { scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(side.table), QLatin1String(side.keyColumn)),
                        keyValue)
                     .toDouble(),
                 scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE InvKey = ?").arg(QLatin1String(side.view)),
                        keyValue)
                     .toDouble() };
    }

    // A payment of `amount` on the document, made and saved in the payment
    // editor (on `on`, another clerk's connection, when given); its key.
    std::int64_t pay(const Side &side, std::int64_t document, double amount, tiz::db::Connection *on = nullptr)
    {
        // Opens a new payment in the side's mode for the document's party, on the given connection
        // when one is passed. Exactly one proposed line is expected.
        auto payment = open(QLatin1String(side.mode), -1, std::int32_t(partyOf(side)), std::int32_t(document), on);
        EXPECT_EQ(payment->rsD.recordCount(), 1) << side.mode;
        // Returns −1 with no line to fill; callers then fail on ASSERT_GT.
        if (payment->rsD.recordCount() < 1)
            return -1;
        EXPECT_TRUE(payment->rsD.setValueAt(0, payment->rsD.fieldIndex(QStringLiteral("PaidAmount")), amount));
        payment->RecalcPaymentTotal();
        EXPECT_TRUE(payment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        // The key is set by the save; a failed save is already reported by the EXPECT above.
        return payment->pbPaymentKey.toLongLong();
    }

    std::int64_t victor = 0;
};

// A payment that ends, deleted by the payments list's Delete or voided in
// its editor (status 2): the documents it was applied to store their
// balances again, as their balance views sum what still counts.
TEST_F(StoredBalancesDbTest, APaymentDeletedOrVoidedStoresTheBalanceAgain)
{
    const struct
    {
        const char *name;
        std::function<void(const Side &, std::int64_t)> end;
    } ends[] = {
        { "deleted from the list",
          [this](const Side &side, std::int64_t payment) {
              // Deletes through the payments list's deleter, using the side's list name.
              const tiz::lists::DocumentDeleter::Result deleted
                  = tiz::lists::DocumentDeleter::remove(db(), QLatin1String(side.list), payment);
              EXPECT_EQ(deleted.outcome, tiz::lists::DocumentDeleter::Outcome::Deleted)
                  << tiz::test::errorsOf(db()).toStdString();
          } },
        { "voided",
          [this](const Side &side, std::int64_t payment) {
              // Opens the saved payment in the list's mode and picks status 2 in the status combo.
              auto editor = open(QLatin1String(side.list), payment);
              const int voided = editor->cmbStatus->findData(2);
              ASSERT_GE(voided, 0);
              editor->cmbStatus->setCurrentIndex(voided);
              // setCurrentIndex alone does not emit activated, which Qt sends only on a user pick,
              // so it is emitted here as if the user chose the entry.
              emit editor->cmbStatus->activated(voided);
              EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
          } },
    };
    // 2 endings × 4 sides = 8 runs. Each document number includes the mode and the ending, so none
    // repeats.
    for (const auto &end : ends)
        for (const Side &side : kSides) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(end.name), QLatin1String(side.mode)).toStdString());
            const std::int64_t document = addDocument(
                QLatin1String(side.table), QStringLiteral("D-%1-%2").arg(QLatin1String(side.mode), QLatin1String(end.name)),
                partyOf(side), 100);
            // 100 − 40 = 60 while the payment counts; after it ends, the balance returns to 100.
            const std::int64_t payment = pay(side, document, 40);
            ASSERT_GT(payment, 0);
            EXPECT_DOUBLE_EQ(balancesOf(side, document).stored, 60);
            EXPECT_DOUBLE_EQ(balancesOf(side, document).listed, 60);
            end.end(side, payment);
            EXPECT_DOUBLE_EQ(balancesOf(side, document).stored, 100);
            EXPECT_DOUBLE_EQ(balancesOf(side, document).listed, 100);
        }
}

// An invoice made from a prepaid sales order takes the order's payment on
// Yes: the invoice stores what is still owed on it, the order its whole
// total again.
TEST_F(StoredBalancesDbTest, AnInvoiceThatTakesTheOrdersPrepaymentStoresBothBalances)
{
    const Side &invoiceSide = kSides[0];
    const Side &orderSide = kSides[1];
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("SO-1"), carla, 200);
    // A prepayment of 70 on an order of 200 leaves 130.
    ASSERT_GT(pay(orderSide, order, 70), 0);
    ASSERT_DOUBLE_EQ(balancesOf(orderSide, order).stored, 130);

    // The new invoice names the order through OrdKey and OrdNomer, so its save offers to move the
    // order's payment onto it.
    tiz::documents::DocumentEditor created(db());
    created.pbRegim = QStringLiteral("Invoice");
    created.pbInvKey = QStringLiteral("-1");
    created.pbNew = true;
    ASSERT_TRUE(created.Form_Load()) << responder.lastPrompt().toStdString();
    created.setHeader(QStringLiteral("InvNomer"), QStringLiteral("I-200"));
    created.setHeader(QStringLiteral("Customer"), Value(static_cast<long long>(carla)));
    created.setHeader(QStringLiteral("OrdKey"), Value(static_cast<long long>(order)));
    created.setHeader(QStringLiteral("OrdNomer"), QStringLiteral("SO-1"));
    tiz::db::Recordset &lines = created.rsD;
    // Quantity 2 at 100 makes an invoice total of 200.
    const std::pair<const char *, Value> line[] = {
        { "ProductCode", QStringLiteral("W1") }, { "Description", QStringLiteral("Widget") },
        { "Taxable", QStringLiteral("N") },      { "Quantity", 2.0 },
        { "UnitPrice", 100.0 },                  { "Extention", 200.0 },
        { "ItemType", 1 },                       { "ProductKey", Value(static_cast<long long>(item)) },
    };
    for (const auto &[column, value] : line)
        ASSERT_TRUE(lines.setValueAt(0, lines.fieldIndex(QLatin1String(column)), value)) << column;
    created.RecalcTotals();
    created.SetChanged(true);
    // Queued before the save; answers Yes to the transfer question checked below.
    responder.answerMessage(tiz::ui::vbYes);
    created.cmdUpdate_Click();
    ASSERT_FALSE(created.cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(responder.lastPrompt().contains(QStringLiteral("Want to transfer it on Invoice"))) << responder.lastPrompt().toStdString();
    const std::int64_t invoice = created.pbInvKey.toLongLong();
    // Invoice: 200 − 70 = 130, in the view, in the stored column and in the editor header.
    EXPECT_DOUBLE_EQ(balancesOf(invoiceSide, invoice).listed, 130);
    EXPECT_DOUBLE_EQ(balancesOf(invoiceSide, invoice).stored, 130);
    EXPECT_DOUBLE_EQ(Module1::NumOrZero(created.header(QStringLiteral("BalanceDue"))), 130);
    // The order no longer holds the payment, so 200 is owed again on it.
    EXPECT_DOUBLE_EQ(balancesOf(orderSide, order).listed, 200);
    EXPECT_DOUBLE_EQ(balancesOf(orderSide, order).stored, 200);
}

// A clerk changes an invoice's lines while another clerk records a payment
// on it: the line change saves, with its own total and the balance left by
// the payment, and nothing reports the payment as the other's edit.
TEST_F(StoredBalancesDbTest, APaymentMadeMeanwhileNeverRefusesTheClerksSave)
{
    const Side &side = kSides[0];
    const std::int64_t invoice = storedInvoice(QStringLiteral("C-1"), 50);
    auto sales = openInvoice(invoice);
    tiz::db::Recordset &lines = sales->rsD;
    // Raises the quantity to 3, so the line and the total become 3 × 50 = 150, but this is not
    // saved yet.
    ASSERT_TRUE(lines.setValueAt(0, lines.fieldIndex(QStringLiteral("Quantity")), 3.0));
    ASSERT_TRUE(lines.setValueAt(0, lines.fieldIndex(QStringLiteral("Extention")), 150.0));
    sales->RecalcTotals();
    sales->SetChanged(true);

    // A second connection records 40 as another clerk while the edit is pending; the stored
    // balance becomes 100 − 40 = 60.
    const std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    ASSERT_GT(pay(side, invoice, 40, otherClerk.get()), 0);
    ASSERT_DOUBLE_EQ(balancesOf(side, invoice).stored, 60);

    // Two presses. The second, after SetChanged(true), checks that a repeat save also passes
    // without a message.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        const int asked = responder.messages().size();
        sales->cmdUpdate_Click();
        EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
        EXPECT_FALSE(sales->cmdUpdate->isEnabled());
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"),
                                { Value(static_cast<long long>(invoice)) })
                             .toDouble(),
                         150);
        // The saved balance is the new total minus the other clerk's payment: 150 − 40 = 110.
        EXPECT_DOUBLE_EQ(balancesOf(side, invoice).stored, 110);
        EXPECT_DOUBLE_EQ(balancesOf(side, invoice).listed, 110);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(sales->header(QStringLiteral("BalanceDue"))), 110);
        sales->SetChanged(true);
    }
}

// An invoice paid 30 of 100 and then set to a status the invoice payment
// view leaves out (returned, waiting, cancelled) counts nothing paid: the
// editor shows it at once, the save stores the whole total as its balance,
// and the reopened editor and the printed page say the same; set back to
// approved it shows, stores and prints the payment again.
TEST_F(StoredBalancesDbTest, AnInvoiceSetToAStatusThatDropsOutAgreesInEditorStoreAndPrint)
{
    const Side &side = kSides[0];
    // Module1's global connection is opened on another connection for this test, and the scope
    // guard closes it on every exit, including an early return from an ASSERT.
    Module1::gConnection = database.openAnother();
    ASSERT_TRUE(Module1::gConnection && Module1::gConnection->isOpen());
    const auto closeGlobal = qScopeGuard([] { Module1::CloseConnection(); });
    // Invoice total 100, paid 30, leaving 70.
    const std::int64_t invoice = storedInvoice(QStringLiteral("S-1"), 50);
    ASSERT_GT(pay(side, invoice, 30), 0);
    ASSERT_DOUBLE_EQ(balancesOf(side, invoice).stored, 70);

    // The totals of the invoice's printed page, by their captions, as the
    // editor's "Pre&view" lays it out.
    const auto printed = [this, invoice]() {
        auto sales = openInvoice(invoice);
        QMap<QString, QString> totals;
        responder.answerModal([&totals](QDialog &dialog) {
            const auto &texts = dynamic_cast<tiz::layouts::frmPreview &>(dialog).pages().displayList().texts();
            for (const tiz::print::PageTextItem &caption : texts) {
                if (caption.text != QLatin1String("Total:") && caption.text != QLatin1String("Paid Amount:")
                    && caption.text != QLatin1String("Balance Due:"))
                    continue;
                for (const tiz::print::PageTextItem &value : texts)
                    if (value.page == caption.page && value.top == caption.top && value.left > caption.left)
                        totals[caption.text] = value.text.trimmed();
            }
            return int(QDialog::Rejected);
        });
        QAction *preview = nullptr;
        // Searches the menus of the first menu bar under the editor for the entry by its text,
        // mnemonic included.
        for (QAction *menu : sales->findChildren<QMenuBar *>().value(0)->actions())
            if (menu->menu())
                for (QAction *entry : menu->menu()->actions())
                    if (entry->text() == QLatin1String("Pre&view"))
                        preview = entry;
        EXPECT_NE(preview, nullptr);
        if (preview)
            preview->trigger();
        return totals;
    };
    // Picks a status by its item data and emits activated as a user pick would. The ASSERT returns
    // only from this lambda, hence ASSERT_NO_FATAL_FAILURE at each call.
    const auto setStatus = [](tiz::documents::DocumentEditor &sales, int code) {
        const int entry = sales.cmbStatus->findData(code);
        ASSERT_GE(entry, 0) << code;
        sales.cmbStatus->setCurrentIndex(entry);
        emit sales.cmbStatus->activated(entry);
    };
    // The balance shown in the editor header, with an empty value read as 0.
    const auto shownBalance = [](const tiz::documents::DocumentEditor &sales) {
        return Module1::NumOrZero(sales.header(QStringLiteral("BalanceDue")));
    };
    // Counted: 100 total, 30 paid, 70 due. Dropped: nothing paid, 100 due.
    const QMap<QString, QString> paidPage { { QStringLiteral("Total:"), QStringLiteral("100.00") },
                                            { QStringLiteral("Paid Amount:"), QStringLiteral("30.00") },
                                            { QStringLiteral("Balance Due:"), QStringLiteral("70.00") } };
    const QMap<QString, QString> droppedPage { { QStringLiteral("Total:"), QStringLiteral("100.00") },
                                               { QStringLiteral("Paid Amount:"), QStringLiteral("0.00") },
                                               { QStringLiteral("Balance Due:"), QStringLiteral("100.00") } };
    EXPECT_EQ(printed(), paidPage);

    const struct
    {
        int code;
        const char *name;
    } droppingOut[] = { { 2, "Returned" }, { 3, "Waiting" }, { 4, "Cancel" } };
    for (const auto &status : droppingOut) {
        SCOPED_TRACE(status.name);
        auto sales = openInvoice(invoice);
        ASSERT_EQ(sales->txtPaid->text(), QStringLiteral("30.00"));
        ASSERT_NO_FATAL_FAILURE(setStatus(*sales, status.code));
        // The paid amount and the balance change as soon as the status is picked, before any save.
        EXPECT_EQ(sales->txtPaid->text(), QStringLiteral("0.00"));
        EXPECT_DOUBLE_EQ(shownBalance(*sales), 100);
        sales->cmdUpdate_Click();
        ASSERT_FALSE(sales->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM Invoice WHERE InvKey = ?"),
                         { Value(static_cast<long long>(invoice)) })
                      .toInteger(),
                  status.code);
        // The save stores the whole total, 100, as the balance.
        EXPECT_DOUBLE_EQ(balancesOf(side, invoice).stored, 100);
        auto reopened = openInvoice(invoice);
        EXPECT_EQ(reopened->txtPaid->text(), QStringLiteral("0.00"));
        EXPECT_DOUBLE_EQ(shownBalance(*reopened), 100);
        EXPECT_FALSE(reopened->cmdUpdate->isEnabled());
        EXPECT_EQ(printed(), droppedPage);

        // Approved again: the payment counts, in the editor at once.
        ASSERT_NO_FATAL_FAILURE(setStatus(*reopened, 0));
        EXPECT_EQ(reopened->txtPaid->text(), QStringLiteral("30.00"));
        EXPECT_DOUBLE_EQ(shownBalance(*reopened), 70);
        reopened->cmdUpdate_Click();
        ASSERT_FALSE(reopened->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(balancesOf(side, invoice).stored, 70);
        EXPECT_DOUBLE_EQ(balancesOf(side, invoice).listed, 70);
        EXPECT_EQ(printed(), paidPage);
    }
}

// Payments in cents leave the stored balance at the money scale: a third
// of the total paid leaves exactly two thirds, three thirds exactly nothing,
// and the invoice is no longer among those with a balance.
TEST_F(StoredBalancesDbTest, PaymentsInCentsLeaveTheBalanceAtTheMoneyScale)
{
    const Side &side = kSides[0];
    // Two at 0.45 makes 0.9.
    const std::int64_t invoice = storedInvoice(QStringLiteral("T-1"), 0.45);
    ASSERT_EQ(balancesOf(side, invoice).stored, 0.9);
    // Three payments of 0.3 step the balance from 0.9 to 0.6, 0.3 and 0.0. EXPECT_EQ demands the
    // exact double of each literal, not a near value.
    const double left[] = { 0.6, 0.3, 0.0 };
    for (const double expected : left) {
        SCOPED_TRACE(expected);
        ASSERT_GT(pay(side, invoice, 0.3), 0);
        EXPECT_EQ(balancesOf(side, invoice).stored, expected);
    }
    // With nothing left, the invoice is no longer counted among rows with BalanceDue > 0.
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE BalanceDue > 0 AND InvKey = ?"), { Value(static_cast<long long>(invoice)) }),
              0);
    EXPECT_EQ(balancesOf(side, invoice).listed, 0.0);
}

// Two clerks pay one invoice at the same moment (on the server): the first
// clerk's transaction holds the invoice's row; the second clerk's save
// waits for it and then stores the balance with the first payment in it.
TEST_F(StoredBalancesDbTest, TwoPaymentsAtOnceBothCountInTheStoredBalance)
{
    // Runs only on PostgreSQL, whose row locks let the second save wait rather than be refused.
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const Side &side = kSides[0];
    const std::int64_t invoice = storedInvoice(QStringLiteral("B-1"), 50);
    const std::unique_ptr<tiz::db::Connection> firstClerk = database.openAnother();
    ASSERT_TRUE(firstClerk && firstClerk->isOpen());
    // The backend pid of the test's own connection, which pay() uses below since no other
    // connection is passed; the watcher thread looks for it waiting on a lock.
    const Value waitingClerk = scalar(QStringLiteral("SELECT pg_backend_pid()"));

    // The first clerk's payment of 30, stored as the payment's save stores
    // it, its transaction still open.
    auto first = std::make_unique<tiz::db::Transaction>(*firstClerk);
    ASSERT_TRUE(first->isActive());
    ASSERT_TRUE(firstClerk->execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount,"
                                                   " Status) VALUES ('FIRST', 'Invoice', ?, 30, 0)"),
                                    { Value(static_cast<long long>(invoice)) }));
    tiz::core::AppliedDocuments firstPaid;
    firstPaid.add(QStringLiteral("Invoice"), invoice);
    std::vector<tiz::db::BatchStep> firstBalance = firstPaid.balanceUpdates(firstClerk->engine());
    ASSERT_TRUE(firstClerk->executeBatch(firstBalance)) << tiz::test::errorsOf(*firstClerk).toStdString();

    // The first clerk commits once the second clerk's save waits on it.
    bool committed = false;
    bool sawWaiting = false;
    // The thread polls every 10 ms, up to 3000 tries (about 30 s), until the test's connection
    // waits on a Lock, then commits whether or not it saw the wait. The flags are read only after
    // join().
    std::thread firstCommits([&] {
        const std::unique_ptr<tiz::db::Connection> watcher = database.openAnother();
        for (int tries = 0; watcher && tries < 3000 && !sawWaiting; ++tries) {
            sawWaiting = watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                                        " AND wait_event_type = 'Lock'"),
                                         { waitingClerk })
                             .toInteger()
                         == 1;
            if (!sawWaiting)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        committed = first->commit();
    });
    // Blocks on the first clerk's lock until the commit, then saves 50.
    const std::int64_t second = pay(side, invoice, 50);
    firstCommits.join();
    ASSERT_TRUE(sawWaiting) << "the second clerk's save never waited for the first";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*firstClerk).toStdString();
    ASSERT_GT(second, 0);
    // 100 − 30 − 50 = 20: the second save counts the first clerk's payment.
    EXPECT_DOUBLE_EQ(balancesOf(side, invoice).listed, 20);
    EXPECT_DOUBLE_EQ(balancesOf(side, invoice).stored, 20);
}

}  // namespace
