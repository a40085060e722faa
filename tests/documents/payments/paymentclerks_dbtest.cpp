#include "documents/payments/paymentfixture.h"

#include "core/balances/applieddocuments.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "lists/records/documentdeleter.h"
#include "platform/db/transaction.h"
#include "support/lockwatch.h"
#include "support/testenv.h"

#include <QPushButton>
#include <chrono>
#include <functional>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::documents::Payment;
using tiz::lists::DocumentDeleter;

namespace {

Value keyValue(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

// Two clerks on one company: payments, invoices made from a prepaid order
// and the lists' Delete, each clerk on a connection of her own. A clerk
// whose work is "in flight" holds her transaction open while the other's
// step runs; she ends it once the other waits on her.
class PaymentClerksDbTest : public tiz::test::PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        item = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, NonStock,"
                                     " NonDepleting) VALUES ('W1', 'W1', 'Widget', 1, 1, 1)"),
                      {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    // Waits until the server session `pid` waits for a lock another holds.
    bool releaseOnceWaiting(const Value &pid, const std::function<void()> &step,
                            const std::function<void()> &release) const
    {
        return tiz::test::LockWatch(database).releaseOnceWaiting(pid, step, release);
    }
    static Value sessionOf(tiz::db::Connection &connection) { return tiz::test::LockWatch::sessionOf(connection); }

    // A new payment of Carla's with `documents` picked by "&Invoice" in that
    // order, `amount` typed on each.
    std::unique_ptr<Payment> payment(const std::vector<std::int64_t> &documents, double amount)
    {
        auto editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
        for (const std::int64_t document : documents) {
            if (document != documents.front())
                editor->cmdNewItem_Click();
            picks.push_back(std::int32_t(document));
            editor->cmdProduct_Click();
            editor->rsD.setValueAt(editor->rsD.recordCount() - 1, editor->rsD.fieldIndex(QStringLiteral("PaidAmount")),
                                   amount);
        }
        editor->RecalcPaymentTotal();
        EXPECT_EQ(editor->rsD.recordCount(), int(documents.size()));
        return editor;
    }

    // A new invoice of one line at `total` made from `order`, on `on`.
    std::unique_ptr<DocumentEditor> invoiceFromOrder(tiz::db::Connection &on, const QString &number,
                                                     std::int64_t order, double total)
    {
        auto created = std::make_unique<DocumentEditor>(on);
        created->pbRegim = QStringLiteral("Invoice");
        created->pbInvKey = QStringLiteral("-1");
        created->pbNew = true;
        EXPECT_TRUE(created->Form_Load()) << responder.lastPrompt().toStdString();
        created->setHeader(QStringLiteral("InvNomer"), number);
        created->setHeader(QStringLiteral("Customer"), keyValue(carla));
        created->setHeader(QStringLiteral("OrdKey"), keyValue(order));
        created->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("SO-1"));
        tiz::db::Recordset &lines = created->rsD;
        const std::pair<const char *, Value> line[] = {
            { "ProductCode", QStringLiteral("W1") }, { "Description", QStringLiteral("Widget") },
            { "Taxable", QStringLiteral("N") },      { "Quantity", 1.0 },
            { "UnitPrice", total },                  { "Extention", total },
            { "ItemType", 1 },                       { "ProductKey", keyValue(item) },
        };
        for (const auto &[column, value] : line)
            EXPECT_TRUE(lines.setValueAt(0, lines.fieldIndex(QLatin1String(column)), value)) << column;
        created->RecalcTotals();
        created->SetChanged(true);
        return created;
    }

    double storedBalance(const char *table, const char *keyColumn, std::int64_t key)
    {
        return scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(keyColumn)),
                      { keyValue(key) })
            .toDouble();
    }
    double listedBalance(const char *view, std::int64_t key)
    {
        return scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE InvKey = ?").arg(QLatin1String(view)),
                      { keyValue(key) })
            .toDouble();
    }

    std::int64_t carla = 0;
    std::int64_t item = 0;
    std::unique_ptr<tiz::db::Connection> otherClerk;
};

// The other clerk deletes the invoice (it has no payment yet) while the
// payment picked for it waits to be saved: Save refuses, names the invoice
// and keeps what was typed; nothing of the payment is stored.
TEST_F(PaymentClerksDbTest, APaymentForAnInvoiceDeletedMeanwhileIsRefused)
{
    const std::int64_t kept = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 100);
    const std::int64_t deleted = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000002"), carla, 100);
    auto editor = payment({ kept, deleted }, 40);
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), deleted).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();

    EXPECT_FALSE(editor->cmdUpdate_Click());
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Invoice 0000002"))) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(responder.lastPrompt().contains(QStringLiteral("0000001"))) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    ASSERT_EQ(editor->rsD.recordCount(), 2);
    EXPECT_DOUBLE_EQ(cell(*editor, 1, "PaidAmount").toDouble(), 40);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);

    // The row of the deleted invoice removed, the payment saves.
    editor->rsD.setCurrentRow(1);
    editor->cmdDelete_Click();
    EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE InvKey = ?"), { keyValue(kept) }), 1);
    EXPECT_DOUBLE_EQ(storedBalance("Invoice", "InvKey", kept), 60);
}

// The delete in flight when Save is pressed: the save waits for the
// invoice's row and then refuses, as the invoice is gone.
TEST_F(PaymentClerksDbTest, APaymentWaitsForADeleteInFlightAndIsRefused)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 100);
    auto editor = payment({ invoice }, 40);
    const Value paying = sessionOf(db());

    auto deleting = std::make_unique<tiz::db::Transaction>(*otherClerk);
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), invoice).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    bool committed = false;
    bool saved = true;
    const bool sawWaiting = releaseOnceWaiting(
        paying, [&] { saved = editor->cmdUpdate_Click(); }, [&] { committed = deleting->commit(); });
    ASSERT_TRUE(sawWaiting) << "the payment's save never waited for the delete";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Invoice 0000001"))) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
}

// The payment in flight when the list's Delete is pressed: the delete
// waits for the invoice's row, then sees the payment and refuses.
TEST_F(PaymentClerksDbTest, ADeleteWaitsForAPaymentInFlightAndIsRefused)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 100);
    const Value deleting = sessionOf(db());

    // The other clerk's payment as its save stores it, the transaction open.
    auto paying = std::make_unique<tiz::db::Transaction>(*otherClerk);
    tiz::core::AppliedDocuments paid;
    paid.add(QStringLiteral("Invoice"), invoice);
    tiz::core::AppliedDocuments gone;
    ASSERT_TRUE(paid.lockRows(*otherClerk, gone)) << tiz::test::errorsOf(*otherClerk).toStdString();
    ASSERT_TRUE(gone.isEmpty());
    ASSERT_TRUE(otherClerk->execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer,"
                                                   " PaidAmount, Status) VALUES ('P-9', 'Invoice', ?, '0000001', 40, 0)"),
                                    { keyValue(invoice) }));
    std::vector<tiz::db::BatchStep> balance = paid.balanceUpdates(otherClerk->engine());
    ASSERT_TRUE(otherClerk->executeBatch(balance)) << tiz::test::errorsOf(*otherClerk).toStdString();

    bool committed = false;
    DocumentDeleter::Result result;
    const bool sawWaiting = releaseOnceWaiting(
        deleting, [&] { result = DocumentDeleter::remove(db(), QStringLiteral("Invoice"), invoice); },
        [&] { committed = paying->commit(); });
    ASSERT_TRUE(sawWaiting) << "the delete never waited for the payment";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Refused) << tiz::test::errorsOf(db()).toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("Payment # P-9"))) << result.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
    EXPECT_DOUBLE_EQ(storedBalance("Invoice", "InvKey", invoice), 60);
}

// Two clerks make an invoice from the same prepaid order. The second
// clerk's question is open while the first answers Yes and saves; the
// second Yes finds nothing left on the order, says so, and moves nothing:
// the first invoice keeps the payment and every balance stays true.
TEST_F(PaymentClerksDbTest, AnOrdersPrepaymentMovesOnce)
{
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("SO-1"), carla, 80);
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("P-1"), QStringLiteral("Order"), order, 70);
    run(QStringLiteral("UPDATE SOrder SET BalanceDue = 10 WHERE InvKey = ?"), { keyValue(order) });

    auto first = invoiceFromOrder(*otherClerk, QStringLiteral("I-1"), order, 80);
    auto second = invoiceFromOrder(db(), QStringLiteral("I-2"), order, 80);
    responder.answerMessageAfter(
        [&] {
            // The first clerk's own question, answered Yes, while the second's is open.
            responder.answerMessage(tiz::ui::vbYes);
            first->cmdUpdate_Click();
            EXPECT_FALSE(first->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        },
        tiz::ui::vbYes);
    second->cmdUpdate_Click();
    ASSERT_FALSE(second->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("nothing was left to transfer on Invoice number I-2")))
        << responder.lastPrompt().toStdString();

    const std::int64_t firstKey = first->pbInvKey.toLongLong();
    const std::int64_t secondKey = second->pbInvKey.toLongLong();
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?"), { keyValue(firstKey) }), 1);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?"), { keyValue(secondKey) }), 0);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Order'")), 0);
    const struct
    {
        const char *table, *keyColumn, *view;
        std::int64_t key;
        double balance;
    } documents[] = {
        { "Invoice", "InvKey", "InvPay", firstKey, 10 },
        { "Invoice", "InvKey", "InvPay", secondKey, 80 },
        { "SOrder", "InvKey", "OrderSale", order, 80 },
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(d.table)).arg(d.key).toStdString());
        EXPECT_DOUBLE_EQ(storedBalance(d.table, d.keyColumn, d.key), d.balance);
        EXPECT_DOUBLE_EQ(listedBalance(d.view, d.key), d.balance);
    }
    EXPECT_DOUBLE_EQ(Module1::NumOrZero(second->header(QStringLiteral("BalanceDue"))), 80);
}

// A clerk re-saves an invoice made from a prepaid order and takes the
// order's payment, while another deletes that payment from its list; the
// payment was applied to the invoice too. The invoice's save holds its row
// and waits for a line another clerk holds; the delete then waits for the
// invoice before it touches an application, so neither is aborted.
TEST_F(PaymentClerksDbTest, DeletingAPaymentWhileAnInvoiceTakesItsOrdersPrepaymentEndsBoth)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("SO-1"), carla, 80);
    // The order has no payment yet: nothing is asked.
    auto saved = invoiceFromOrder(db(), QStringLiteral("I-1"), order, 80);
    saved->cmdUpdate_Click();
    const std::int64_t invoice = saved->pbInvKey.toLongLong();
    ASSERT_GT(invoice, 0) << responder.lastPrompt().toStdString();
    saved.reset();
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount, Status) VALUES ('P-1', ?, 75, 0)"),
        { keyValue(carla) });
    const std::int64_t payment = scalar(QStringLiteral("SELECT PaymentKey FROM Payment")).toInteger();
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("P-1"), QStringLiteral("Order"), order, 70);
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("P-1"), QStringLiteral("Invoice"), invoice, 5);

    auto sales = std::make_unique<DocumentEditor>(db());
    sales->pbRegim = QStringLiteral("Invoice");
    sales->pbInvKey = QString::number(invoice);
    sales->pbNew = false;
    ASSERT_TRUE(sales->Form_Load()) << responder.lastPrompt().toStdString();
    tiz::db::Recordset &lines = sales->rsD;
    ASSERT_TRUE(lines.setValueAt(0, lines.fieldIndex(QStringLiteral("Quantity")), 2.0));
    ASSERT_TRUE(lines.setValueAt(0, lines.fieldIndex(QStringLiteral("Extention")), 160.0));
    sales->RecalcTotals();
    sales->SetChanged(true);

    // A third clerk holds the invoice's line: the save stops there, holding the invoice.
    const std::unique_ptr<tiz::db::Connection> lineHolder = database.openAnother();
    ASSERT_TRUE(lineHolder && lineHolder->isOpen());
    auto holding = std::make_unique<tiz::db::Transaction>(*lineHolder);
    ASSERT_EQ(lineHolder->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT InvDetKey FROM InvoiceDetail"
                                                 " WHERE InvNomer = 'I-1' FOR UPDATE) AS Held"))
                  .toInteger(),
              1)
        << tiz::test::errorsOf(*lineHolder).toStdString();
    const Value saving = sessionOf(db());
    const Value deleting = sessionOf(*otherClerk);

    bool sawDeleteWaiting = false;
    bool released = false;
    DocumentDeleter::Result deleted;
    responder.answerMessage(tiz::ui::vbYes);
    // Once the save waits on the held line, the delete starts; once that
    // waits on the save, the line goes.
    const bool sawSaveWaiting = releaseOnceWaiting(saving, [&] { sales->cmdUpdate_Click(); }, [&] {
        sawDeleteWaiting = releaseOnceWaiting(
            deleting, [&] { deleted = DocumentDeleter::remove(*otherClerk, QStringLiteral("Payment"), payment); },
            [&] { released = holding->commit(); });
    });
    ASSERT_TRUE(sawSaveWaiting && sawDeleteWaiting && released);
    EXPECT_TRUE(responder.allAnswersUsed()) << "the invoice's save asked nothing";
    EXPECT_FALSE(sales->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(deleted.outcome, DocumentDeleter::Outcome::Deleted) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 0);
    EXPECT_DOUBLE_EQ(storedBalance("Invoice", "InvKey", invoice), 160);
    EXPECT_DOUBLE_EQ(listedBalance("InvPay", invoice), 160);
    EXPECT_DOUBLE_EQ(storedBalance("SOrder", "InvKey", order), 80);
    EXPECT_DOUBLE_EQ(listedBalance("OrderSale", order), 80);
}

// Two clerks touch the same two invoices in opposite orders: one holds the
// first invoice's row (its own save) and then stores both balances; the
// other's payment names both. The invoices' rows are taken by key on every
// road, so the payment waits for the first invoice without holding the
// second, and neither clerk is aborted as a deadlock. The first invoice
// changed since it was made: its row no longer comes first in the table.
TEST_F(PaymentClerksDbTest, TwoClerksTouchingTheSameInvoicesInOppositeOrdersBothSave)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t low = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 100);
    const std::int64_t high = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000002"), carla, 100);
    ASSERT_LT(low, high);
    run(QStringLiteral("UPDATE Invoice SET Comments = 'changed' WHERE InvKey = ?"), { keyValue(low) });
    auto editor = payment({ high, low }, 30);
    const Value paying = sessionOf(db());

    auto holding = std::make_unique<tiz::db::Transaction>(*otherClerk);
    ASSERT_TRUE(otherClerk->execute(QStringLiteral("UPDATE Invoice SET Comments = 'held' WHERE InvKey = ?"), { keyValue(low) }));
    bool stored = false;
    bool committed = false;
    bool saved = false;
    const bool sawWaiting = releaseOnceWaiting(paying, [&] { saved = editor->cmdUpdate_Click(); }, [&] {
        tiz::core::AppliedDocuments both;
        both.add(QStringLiteral("Invoice"), low);
        both.add(QStringLiteral("Invoice"), high);
        std::vector<tiz::db::BatchStep> balances = both.balanceUpdates(otherClerk->engine());
        stored = otherClerk->executeBatch(balances);
        committed = stored && holding->commit();
    });
    ASSERT_TRUE(sawWaiting) << "the payment's save never waited for the first clerk";
    EXPECT_TRUE(stored && committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_TRUE(saved) << responder.lastPrompt().toStdString();
    for (const std::int64_t invoice : { low, high }) {
        EXPECT_DOUBLE_EQ(storedBalance("Invoice", "InvKey", invoice), 70);
        EXPECT_DOUBLE_EQ(listedBalance("InvPay", invoice), 70);
    }
}

}  // namespace
