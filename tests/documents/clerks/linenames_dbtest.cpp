// Two clerks on one company: one deletes from its list an item, a location,
// a tax item or terms that the other's open invoice names, or that the
// register's sale names. The save is refused naming what is gone and stores
// nothing; or, the save in flight, the list's Delete waits for it and then
// refuses, naming the document that uses it now.

#include "documents/clerks/twoclerksfixture.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "documents/frame/documentkind.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/db/transaction.h"
#include "support/commitgate.h"
#include "support/lockwatch.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::RecordDeleter;

namespace {

class LineNamesDbTest : public tiz::test::TwoClerksFixture
{
protected:
    void SetUp() override
    {
        TwoClerksFixture::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::installReceivingEditor({});
    }

    // The tables a saved document of any kind here writes.
    static constexpr const char *kDocumentTables[] = { "InvoiceDetail", "Invoice",        "OrderDetail",
                                                       "SOrder",        "EstimateDetail", "Estimate",
                                                       "POrderDetail",  "POrder",         "ReceiverDetail",
                                                       "Receiver" };
    int storedRows()
    {
        int rows = 0;
        for (const char *table : kDocumentTables)
            rows += count(QLatin1String(table));
        return rows;
    }
    void forgetDocuments()
    {
        for (const char *table : kDocumentTables)
            run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    // The other clerk deletes row `record` of list `list`, then the clerk
    // presses Save on `e`: refused naming `told`, nothing stored, Save
    // still to be pressed.
    void expectRefusedOnceDeleted(DocumentEditor &e, const char *list, std::int64_t record, const char *told)
    {
        const RecordDeleter::Result deleted = deleteRecord(list, record);
        ASSERT_EQ(deleted.outcome, RecordDeleter::Outcome::Deleted)
            << deleted.message.toStdString() << tiz::test::errorsOf(*otherClerk).toStdString();
        e.cmdUpdate_Click();
        const QString prompt = responder.lastPrompt();
        EXPECT_TRUE(e.pbNew);
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("The %1 could not be saved: %2 has been deleted by another "
                                                     "user meanwhile.")
                                          .arg(tiz::documents::documentNoun(*e.kind()), QLatin1String(told))))
            << prompt.toStdString();
        EXPECT_EQ(storedRows(), 0);
        EXPECT_TRUE(e.cmdUpdate->isEnabled());
    }
    // The second line's vendor (a sales line's) or customer (a purchase
    // line's), as the line's list or picker sets its key and name.
    static void lineParty(DocumentEditor &e, const char *keyColumn, const char *nameColumn, std::int64_t party,
                          const QString &name)
    {
        ASSERT_TRUE(e.rsD.setValueAt(1, e.rsD.fieldIndex(QLatin1String(keyColumn)), key(party))) << keyColumn;
        ASSERT_TRUE(e.rsD.setValueAt(1, e.rsD.fieldIndex(QLatin1String(nameColumn)), name)) << nameColumn;
    }
};

// Each list row an invoice names, chosen in the window; the other clerk
// deletes it from its list (nothing stored names it yet, so the list lets
// it go). Save is refused naming it; nothing is stored and the window
// keeps its lines. Chosen otherwise, the same window saves.
TEST_F(LineNamesDbTest, AnInvoiceNamingARowDeletedMeanwhileIsRefusedNamingIt)
{
    const std::int64_t washer = addProduct("W1", "Washer", 1);
    const std::int64_t dock = insert(QStringLiteral("INSERT INTO Warehouse (FullName, InActive) VALUES ('Dock', 0)"),
                                     {}, QStringLiteral("Warehouse"), QStringLiteral("PKey"));
    const std::int64_t county = addProduct("CT", "County Tax", 10);
    const std::int64_t net30 = insert(QStringLiteral("INSERT INTO PaymentTerms (PaymentTerm, InActive) VALUES "
                                                     "('Net 17 days', 0)"),
                                      {}, QStringLiteral("PaymentTerms"), QStringLiteral("PKey"));
    std::int64_t vendors[3], customers[2];
    for (std::int64_t &vendor : vendors)
        vendor = addParty(QStringLiteral("Vendor"), QStringLiteral("V7"), QStringLiteral("Vito"));
    for (std::int64_t &customer : customers)
        customer = addParty(QStringLiteral("Customer"), QStringLiteral("N7"), QStringLiteral("Nadia"));
    const auto vendorLine = [](std::int64_t vendor) {
        return [vendor](DocumentEditor &e) { lineParty(e, "VendorK", "Vendor", vendor, QStringLiteral("Vito")); };
    };
    const auto customerLine = [](std::int64_t customer) {
        return [customer](DocumentEditor &e) { lineParty(e, "Customer", "FullName", customer, QStringLiteral("Nadia")); };
    };
    const auto otherVendorLine = [this](DocumentEditor &e) { lineParty(e, "VendorK", "Vendor", vera, QStringLiteral("Vera")); };
    const auto otherCustomerLine
        = [this](DocumentEditor &e) { lineParty(e, "Customer", "FullName", carla, QStringLiteral("Carla")); };
    const auto secondItem = [](DocumentEditor &e, std::int64_t item, const QString &code) {
        e.rsD.setValueAt(1, e.rsD.fieldIndex(QStringLiteral("ProductKey")), key(item));
        e.rsD.setValueAt(1, e.rsD.fieldIndex(QStringLiteral("ProductCode")), code);
    };
    struct Case
    {
        const char *kind;  // of the document the clerk saves
        const char *list;  // the list the other clerk deletes from
        std::int64_t record;
        const char *told;  // what the refusal names
        std::function<void(DocumentEditor &)> name, nameAnother;
        const char *use;  // rows that would name it
    };
    const Case cases[] = {
        { "Invoice", "Product", washer, "item Washer", [&](DocumentEditor &e) { secondItem(e, washer, QStringLiteral("Washer")); },
          [&](DocumentEditor &e) { secondItem(e, nut, QStringLiteral("Nut")); }, "InvoiceDetail WHERE ProductKey = ?" },
        { "Invoice", "Warehouse", dock, "location Dock", [](DocumentEditor &e) { choose(e.cmbWarehouse, QStringLiteral("Dock")); },
          [](DocumentEditor &e) { choose(e.cmbWarehouse, QStringLiteral("Hall")); },
          "InvoiceDetail WHERE Warehouse = ?" },
        // The invoice takes its customer's tax item; the purchase order's
        // is chosen.
        { "POrder", "Product", county, "tax item County Tax",
          [](DocumentEditor &e) { choose(e.cmbTax[1], QStringLiteral("County Tax")); },
          [](DocumentEditor &e) { choose(e.cmbTax[1], QStringLiteral("State Tax")); }, "POrder WHERE TaxCode = ?" },
        { "Invoice", "PaymentTerms", net30, "payment terms Net 17 days",
          [](DocumentEditor &e) { choose(e.cmbPaymentTerms, QStringLiteral("Net 17 days")); },
          [](DocumentEditor &e) { choose(e.cmbPaymentTerms, QStringLiteral("Net 9 days")); }, "Invoice WHERE TermPkey = ?" },
        // The vendor a sales line's goods came from; the customer or job a
        // purchase line is for.
        { "Invoice", "Vendor", vendors[0], "vendor Vito", vendorLine(vendors[0]), otherVendorLine,
          "InvoiceDetail WHERE VendorK = ?" },
        { "Order", "Vendor", vendors[1], "vendor Vito", vendorLine(vendors[1]), otherVendorLine,
          "OrderDetail WHERE VendorK = ?" },
        { "Estimate", "Vendor", vendors[2], "vendor Vito", vendorLine(vendors[2]), otherVendorLine,
          "EstimateDetail WHERE VendorK = ?" },
        { "POrder", "Customer", customers[0], "customer Nadia", customerLine(customers[0]), otherCustomerLine,
          "POrderDetail WHERE Customer = ?" },
        { "Receiver", "Customer", customers[1], "customer Nadia", customerLine(customers[1]), otherCustomerLine,
          "ReceiverDetail WHERE Customer = ?" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.told);
        auto e = newInvoice(QLatin1String(c.kind));
        c.name(*e);
        ASSERT_NO_FATAL_FAILURE(expectRefusedOnceDeleted(*e, c.list, c.record, c.told));
        ASSERT_GE(e->rsD.recordCount(), 2);
        EXPECT_DOUBLE_EQ(e->rsD.valueAt(1, e->rsD.fieldIndex(QStringLiteral("Quantity"))).toDouble(), 3);

        c.nameAnother(*e);
        e->cmdUpdate_Click();
        ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        EXPECT_EQ(storedRows(), 3);
        // Nothing stored names the row that is gone.
        EXPECT_EQ(count(QLatin1String(c.use), { key(c.record) }), 0);
        forgetDocuments();
    }
}

// A shipping method chosen in the Ship Via box of each kind that has one
// (a sales receipt has none), and a sales receipt's payment method; the
// other clerk deletes it from its list meanwhile. Save is refused naming
// it, as the clerk chose it, and stores nothing; chosen otherwise, the
// same window saves and nothing stored names the row that is gone.
TEST_F(LineNamesDbTest, ADocumentNamingAMethodDeletedMeanwhileIsRefusedNamingIt)
{
    addListRow("ShipMethod", "ShippingMethod", "Barge");
    addListRow("PaymentMethod", "PaymentMethod", "Shells");
    struct Case
    {
        const char *kind;
        bool shipVia;  // else the payment method
        const char *told;
        const char *use;  // rows that would name it
    };
    const Case cases[] = {
        { "Invoice", true, "shipping method Raft", "Invoice WHERE ShipMethod = ?" },
        { "Order", true, "shipping method Raft", "SOrder WHERE ShipMethod = ?" },
        { "Estimate", true, "shipping method Raft", "Estimate WHERE ShipMethod = ?" },
        { "POrder", true, "shipping method Raft", "POrder WHERE ShipMethod = ?" },
        { "SaleReceipt", false, "payment method Raft", "Invoice WHERE TxnType = 1 AND TermPkey = ?" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.told);
        const std::int64_t raft = c.shipVia ? addListRow("ShipMethod", "ShippingMethod", "Raft")
                                            : addListRow("PaymentMethod", "PaymentMethod", "Raft");
        auto e = newInvoice(QLatin1String(c.kind));
        QComboBox *box = c.shipVia ? e->cmbShipVia : e->cmbPaymentTerms;
        choose(box, QStringLiteral("Raft"));
        ASSERT_NO_FATAL_FAILURE(expectRefusedOnceDeleted(*e, c.shipVia ? "ShipVia" : "PaymentMethod", raft, c.told));

        choose(box, c.shipVia ? QStringLiteral("Barge") : QStringLiteral("Shells"));
        e->cmdUpdate_Click();
        ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        EXPECT_EQ(storedRows(), 3);
        EXPECT_EQ(count(QLatin1String(c.use), { key(raft) }), 0);
        forgetDocuments();
    }
}

// A customer's or vendor's payment by a method the other clerk deletes
// from its list meanwhile: Save is refused naming it and stores nothing;
// another method chosen, the same window saves it.
TEST_F(LineNamesDbTest, APaymentByAMethodDeletedMeanwhileIsRefusedNamingIt)
{
    addListRow("PaymentMethod", "PaymentMethod", "Shells");
    for (const char *kind : { "Payment", "PaymentVen" }) {
        SCOPED_TRACE(kind);
        const std::int64_t raft = addListRow("PaymentMethod", "PaymentMethod", "Raft");
        const QString table = QLatin1String(kind);
        auto paying = open(table, -1, std::int32_t(table == QLatin1String("Payment") ? carla : vera));
        choose(paying->cmbPaymentMethod, QStringLiteral("Raft"));
        type(paying->txtFields[8], QStringLiteral("50"));
        ASSERT_EQ(deleteRecord("PaymentMethod", raft).outcome, RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        EXPECT_FALSE(paying->cmdUpdate_Click());
        EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral(
            "The payment could not be saved: payment method Raft has been deleted by another user meanwhile.")))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(table), 0);
        EXPECT_TRUE(paying->cmdUpdate->isEnabled());

        choose(paying->cmbPaymentMethod, QStringLiteral("Shells"));
        EXPECT_TRUE(paying->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(table), 1);
        EXPECT_EQ(count(table + QStringLiteral(" WHERE PaymentMethod = ?"), { key(raft) }), 0);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Deposit FROM %1").arg(table)).toDouble(), 50);
        run(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

// A stored invoice reopened: a line added, or a line's item changed, to an
// item no document names yet, which the other clerk then deletes from its
// list. Save is refused naming it; the stored invoice keeps its lines.
TEST_F(LineNamesDbTest, AStoredInvoicesNewOrChangedLineNamingAnItemDeletedMeanwhileIsRefused)
{
    auto first = newInvoice();
    first->cmdUpdate_Click();
    ASSERT_FALSE(first->pbNew) << responder.lastPrompt().toStdString();
    const QString stored = first->pbInvKey;
    first.reset();
    for (const bool added : { true, false }) {
        SCOPED_TRACE(added ? "a line added" : "a line's item changed");
        const std::int64_t washer = addProduct("W1", "Washer", 1);
        auto e = std::make_unique<DocumentEditor>(db());
        e->pbRegim = QStringLiteral("Invoice");
        e->pbInvKey = stored;
        e->pbNew = false;
        ASSERT_TRUE(e->Form_Load()) << responder.lastPrompt().toStdString();
        tiz::db::Recordset &rows = e->rsD;
        const int row = added ? 2 : 1;
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        const std::pair<const char *, Value> cells[] = {
            { "ProductCode", QStringLiteral("Washer") }, { "Description", QStringLiteral("a Washer") },
            { "Quantity", 1.0 }, { "UnitPrice", 4.0 }, { "Extention", 4.0 }, { "ProductKey", key(washer) },
            { "ItemType", 1 },
        };
        for (const auto &[column, value] : cells)
            ASSERT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
        e->RecalcTotals();
        e->SetChanged(true);
        ASSERT_EQ(deleteRecord("Product", washer).outcome, RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        e->cmdUpdate_Click();
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("The invoice could not be saved: item Washer has been deleted by another user meanwhile.")))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE ProductKey = ?"), { key(washer) }), 0);
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE ProductKey IN (?, ?)"), { key(bolt), key(nut) }), 2);
    }
}

// A stored invoice, purchase order, sales order, estimate or receipt names
// its rows already, its lines' vendors and customers too: the list refuses
// their delete, naming it.
TEST_F(LineNamesDbTest, AStoredDocumentsRowsAreRefusedTheirDeleteNamingIt)
{
    auto invoice = newInvoice();
    choose(invoice->cmbPaymentTerms, QStringLiteral("Net 9 days"));
    invoice->cmdUpdate_Click();
    ASSERT_FALSE(invoice->pbNew) << responder.lastPrompt().toStdString();
    auto order = newInvoice(QStringLiteral("POrder"));
    choose(order->cmbTax[1], QStringLiteral("State Tax"));
    order->cmdUpdate_Click();
    ASSERT_FALSE(order->pbNew) << responder.lastPrompt().toStdString();
    const QString invoiceNumber = invoice->pbInvNomer.trimmed();
    const QString orderNumber = order->pbInvNomer.trimmed();
    // Named by one line of one document each, and nowhere else.
    const std::int64_t vance = addParty(QStringLiteral("Vendor"), QStringLiteral("V8"), QStringLiteral("Vance"));
    const std::int64_t viola = addParty(QStringLiteral("Vendor"), QStringLiteral("V9"), QStringLiteral("Viola"));
    const std::int64_t nadia = addParty(QStringLiteral("Customer"), QStringLiteral("N8"), QStringLiteral("Nadia"));
    const auto storedWithLineParty = [this](const char *kind, const char *keyColumn, const char *nameColumn,
                                            std::int64_t party) {
        auto e = newInvoice(QLatin1String(kind));
        lineParty(*e, keyColumn, nameColumn, party, QStringLiteral("named"));
        e->cmdUpdate_Click();
        EXPECT_FALSE(e->pbNew) << kind << " " << responder.lastPrompt().toStdString();
        return e->pbInvNomer.trimmed();
    };
    const QString salesOrderNumber = storedWithLineParty("Order", "VendorK", "Vendor", vance);
    const QString estimateNumber = storedWithLineParty("Estimate", "VendorK", "Vendor", viola);
    const QString receiptNumber = storedWithLineParty("Receiver", "Customer", "FullName", nadia);
    struct Case
    {
        const char *list;
        std::int64_t record;
        const char *refusal;
        QString number;
    };
    const Case cases[] = {
        { "Product", nut, "This product is used in such Invoices: ", invoiceNumber },
        { "Warehouse", hall, "You can not delete this Location.", invoiceNumber },
        { "PaymentTerms", net9, "This term is used in such Invoices: ", invoiceNumber },
        { "Product", stateTax, "This tax item is used in such Purchase Orders: ", orderNumber },
        { "Vendor", vance, "You can not delete this Vendor. It is named in such Sale Orders: ", salesOrderNumber },
        { "Vendor", viola, "You can not delete this Vendor. It is named in such Estimates: ", estimateNumber },
        { "Customer", nadia, "You can not delete this Customer. It is named in such Receiving Lists: ", receiptNumber },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal);
        const RecordDeleter::Result result = deleteRecord(c.list, c.record);
        EXPECT_EQ(result.outcome, RecordDeleter::Outcome::Refused) << tiz::test::errorsOf(*otherClerk).toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String(c.refusal))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(c.number)) << result.message.toStdString();
    }
}

// The invoice's save in flight, holding the item its line names, when the
// other clerk presses the list's Delete of the item: the delete waits for
// the save, then sees the invoice and refuses. The save is held at its
// commit until the delete is seen waiting.
TEST_F(LineNamesDbTest, AnItemsDeleteWaitsForAnInvoicesSaveInFlightAndSeesIt)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto e = newInvoice();
    const QString number = e->txtFields[1]->text().trimmed();
    const Value saving = tiz::test::LockWatch::sessionOf(db());
    const Value deleting = tiz::test::LockWatch::sessionOf(*otherClerk);

    RecordDeleter::Result result;
    const tiz::test::CommitGate::HeldSave seen = tiz::test::CommitGate::otherDuringSave(
        database, QStringLiteral("Invoice"), saving, deleting, [&] { e->cmdUpdate_Click(); },
        [&] { result = deleteRecord("Product", nut); });
    ASSERT_TRUE(seen.saveHeld) << "the save was never held at its commit";
    EXPECT_TRUE(seen.otherWaited) << "the delete never waited for the save";
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(result.outcome, RecordDeleter::Outcome::Refused) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("You can not delete this Product. This product is used in such "
                                                         "Invoices: ")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("# %1;").arg(number)))
        << result.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("Product WHERE ProductKey = ?"), { key(nut) }), 1);
}

// The invoice's save in flight, held at its commit, when the other
// clerk's count of its bolts is saved: the count's hold on the items (the
// statement its save sends first) waits for the invoice, so the stock it
// reads then counts the sale.
TEST_F(LineNamesDbTest, ACountsHoldOnTheItemsWaitsForAnInvoicesSaveInFlight)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto e = newInvoice();
    bool held = false;
    const tiz::test::CommitGate::HeldSave seen = tiz::test::CommitGate::otherDuringSave(
        database, QStringLiteral("Invoice"), tiz::test::LockWatch::sessionOf(db()),
        tiz::test::LockWatch::sessionOf(*otherClerk), [&] { e->cmdUpdate_Click(); },
        [&] {
            tiz::db::Transaction count(*otherClerk);
            std::vector<tiz::db::BatchStep> hold
                = tiz::core::ItemRowsLock::of(otherClerk->engine(), tiz::core::ItemKeySet({ bolt }));
            held = count.isActive() && otherClerk->executeBatch(hold);
        });
    ASSERT_TRUE(seen.saveHeld) << "the save was never held at its commit";
    EXPECT_TRUE(seen.otherWaited) << "the count's hold never waited for the invoice";
    EXPECT_TRUE(held) << tiz::test::errorsOf(*otherClerk).toStdString();
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
}

// The location's delete in flight when Save is pressed: the save waits for
// its row, then finds it gone and refuses, naming it.
TEST_F(LineNamesDbTest, AnInvoicesSaveWaitsForALocationsDeleteInFlightAndIsRefused)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto e = newInvoice();
    const Value saving = tiz::test::LockWatch::sessionOf(db());

    auto deletingNow = std::make_unique<tiz::db::Transaction>(*otherClerk);
    ASSERT_EQ(deleteRecord("Warehouse", hall).outcome, RecordDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    bool committed = false;
    const bool saveWaited = tiz::test::LockWatch(database).releaseOnceWaiting(
        saving, [&] { e->cmdUpdate_Click(); }, [&] { committed = deletingNow->commit(); });
    ASSERT_TRUE(saveWaited) << "the save never waited for the delete";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("location Hall has been deleted")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedRows(), 0);
}

// The register's sale of an item the other clerk deleted from the item list
// meanwhile: Print Receipt is refused naming the item, nothing is stored
// (no invoice, no payment) and the receipt stays on the screen.
TEST_F(LineNamesDbTest, ARegisterSaleOfAnItemDeletedMeanwhileIsRefusedNamingIt)
{
    auto screen = std::make_unique<tiz::documents::frmPOS>(db());
    ASSERT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(screen->AddItem(2, std::int32_t(bolt)));
    ASSERT_TRUE(screen->AddItem(1, std::int32_t(nut)));
    ASSERT_EQ(deleteRecord("Product", nut).outcome, RecordDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();

    responder.answerModal([](QDialog &dialog) {
        auto *window = dynamic_cast<tiz::documents::frmTotalPOS *>(&dialog);
        if (!window)
            return int(QDialog::Rejected);
        window->txtPayment->setText(QStringLiteral("100"));
        window->cmdSave->click();
        return window->result();
    });
    screen->cmdReceipt_Click();
    EXPECT_TRUE(responder.lastPrompt().startsWith(
        QStringLiteral("The receipt could not be saved: item Nut has been deleted by another user meanwhile.")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedRows() + count(QStringLiteral("Payment")) + count(QStringLiteral("PaymentDetail")), 0);
    EXPECT_EQ(screen->receipt().rows().recordCount(), 2);
}

}  // namespace
