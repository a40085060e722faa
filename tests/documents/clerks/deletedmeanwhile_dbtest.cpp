// Two clerks on one company, each on a connection of her own: one deletes,
// from its list, what the other's open window names (its customer or
// vendor, the order it is made from, the document itself); the other's
// Save is refused, naming it, keeps what was typed, and stores nothing
// that names what is gone.

#include "documents/clerks/widgetclerksfixture.h"

#include "core/balances/namedrows.h"
#include "core/numbering/numberholds.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/party/partyheader.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "lists/engine/listmode.h"
#include "lists/frame/listcommands.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/lockwatch.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;
using tiz::lists::RecordDeleter;

namespace {

Value keyValue(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

class DeletedMeanwhileDbTest : public tiz::test::WidgetClerksFixture
{
protected:
    // A payment of `kind` stored by this clerk, each document picked by its
    // document command with the amount typed on its row: its key and number.
    std::pair<std::int64_t, QString> storedPayment(const QString &kind, std::int64_t party,
                                                   const std::vector<std::pair<std::int64_t, double>> &applied)
    {
        auto storing = open(kind, -1, std::int32_t(party));
        for (size_t row = 0; row < applied.size(); ++row) {
            if (row > 0)
                storing->cmdNewItem_Click();
            picks.push_back(std::int32_t(applied[row].first));
            storing->cmdProduct_Click();
            storing->rsD.setValueAt(int(row), storing->rsD.fieldIndex(QStringLiteral("PaidAmount")),
                                    applied[row].second);
        }
        storing->RecalcPaymentTotal();
        EXPECT_TRUE(storing->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_FALSE(storing->pbNew);
        return { storing->pbPaymentKey.toLongLong(), storing->pbPaymentNomer.trimmed() };
    }

    // The list's Delete of a customer or vendor, by the other clerk.
    RecordDeleter::Result deleteParty(tiz::db::Connection &on, const QString &table, std::int64_t key)
    {
        const tiz::lists::ListMode *mode = tiz::lists::findListMode(table);
        EXPECT_TRUE(mode) << table.toStdString();
        return RecordDeleter::remove(on, *mode, key);
    }

};

// Each window that names a customer or vendor: the party chosen, the other
// clerk deletes him from his list (nothing names him yet, so the list lets
// him go), Save is refused naming him; the rows typed stay and nothing is
// stored. Chosen again (another party), the same window saves.
TEST_F(DeletedMeanwhileDbTest, ASaveNamingACustomerOrVendorDeletedMeanwhileIsRefusedNamingHim)
{
    struct Case
    {
        const char *kind;
        const char *partyTable;
        const char *storedTable;  // where the document would be stored
    };
    const Case cases[] = {
        { "Invoice", "Customer", "Invoice" },   { "Order", "Customer", "SOrder" },
        { "Estimate", "Customer", "Estimate" }, { "POrder", "Vendor", "POrder" },
        { "Receiver", "Vendor", "Receiver" },   { "Payment", "Customer", "Payment" },
        { "PaymentVen", "Vendor", "PaymentVen" },
    };
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString table = QString::fromLatin1(c.partyTable);
        const QString number = QStringLiteral("P%1").arg(++serial);
        const std::int64_t gone = addParty(table, number, QStringLiteral("Gone %1").arg(serial));
        const std::int64_t kept = addParty(table, number + QStringLiteral("K"), QStringLiteral("Kept %1").arg(serial));
        const bool payment = QString::fromLatin1(c.kind).startsWith(QLatin1String("Payment"));
        std::unique_ptr<tiz::documents::Payment> paying;
        std::unique_ptr<DocumentEditor> document;
        if (payment) {
            paying = open(QString::fromLatin1(c.kind), -1, std::int32_t(gone));
            type(paying->txtFields[8], QStringLiteral("50"));
        } else {
            document = newDocument(QString::fromLatin1(c.kind), gone);
        }
        ASSERT_EQ(deleteParty(*otherClerk, table, gone).outcome, RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        const int shown = responder.messages().size();
        if (payment) {
            EXPECT_FALSE(paying->cmdUpdate_Click());
        } else {
            document->cmdUpdate_Click();
            EXPECT_TRUE(document->pbNew);
        }
        ASSERT_EQ(responder.messages().size(), shown + 1);
        const QString prompt = responder.lastPrompt();
        // A payment's window shows its party by name, a document's by number.
        const QString named = payment ? QStringLiteral("Gone %1").arg(serial) : number;
        EXPECT_TRUE(prompt.contains(table.toLower() + QLatin1Char(' ') + named)) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("deleted by another user"))) << prompt.toStdString();
        EXPECT_EQ(count(QString::fromLatin1(c.storedTable)), 0);
        if (payment) {
            EXPECT_TRUE(paying->cmdUpdate->isEnabled());
            EXPECT_DOUBLE_EQ(paying->txtFields[8]->text().toDouble(), 50);
            paying->pbCustomer = std::int32_t(kept);
            paying->setHeader(QStringLiteral("Customer"), keyValue(kept));
            EXPECT_TRUE(paying->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            EXPECT_EQ(scalar(QStringLiteral("SELECT Customer FROM %1").arg(QLatin1String(c.storedTable))).toInteger(), kept);
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Deposit FROM %1").arg(QLatin1String(c.storedTable))).toDouble(), 50);
        } else {
            EXPECT_TRUE(document->cmdUpdate->isEnabled());
            EXPECT_EQ(Module1::FieldText(document->rsD.valueAt(0, document->rsD.fieldIndex(QStringLiteral("Description"))))
                          .toText(),
                      QStringLiteral("Widget"));
            ASSERT_TRUE(document->party()->takeParty(std::int32_t(kept)));
            document->cmdUpdate_Click();
            EXPECT_FALSE(document->pbNew) << responder.lastPrompt().toStdString();
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2").arg(table, QLatin1String(c.storedTable))).toInteger(), kept);
        }
    }
}

// A sales order or purchase order deleted by the other clerk before the
// invoice or receipt made from it is saved: refused, naming the order.
TEST_F(DeletedMeanwhileDbTest, ADocumentMadeFromAnOrderDeletedMeanwhileIsRefusedNamingTheOrder)
{
    struct Case
    {
        const char *kind, *partyTable, *orderTable, *orderList, *orderKey, *orderNumber, *storedTable;
    };
    const Case cases[] = {
        { "Invoice", "Customer", "SOrder", "Order", "OrdKey", "OrdNomer", "Invoice" },
        { "Receiver", "Vendor", "POrder", "POrder", "POrdKey", "POrdNomer", "Receiver" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const std::int64_t party = addParty(QString::fromLatin1(c.partyTable), QStringLiteral("N-%1").arg(QLatin1String(c.kind)),
                                            QStringLiteral("Named"));
        const std::int64_t order = addDocument(QString::fromLatin1(c.orderTable), QStringLiteral("ORD-7"), party, 30);
        auto editor = newDocument(QString::fromLatin1(c.kind), party);
        editor->setHeader(QString::fromLatin1(c.orderKey), keyValue(order));
        editor->setHeader(QString::fromLatin1(c.orderNumber), QStringLiteral("ORD-7"));
        ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QString::fromLatin1(c.orderList), order).outcome,
                  DocumentDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        editor->cmdUpdate_Click();
        EXPECT_TRUE(editor->pbNew);
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("ORD-7"))) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("deleted by another user")))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_EQ(count(QString::fromLatin1(c.storedTable)), 0);
    }
}

// The save in flight, holding the customer it names as the save holds him,
// when the list's Delete of him is pressed: the delete waits, then sees the
// invoice and refuses.
TEST_F(DeletedMeanwhileDbTest, APartysDeleteWaitsForASaveInFlightAndSeesItsDocument)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const Value deleting = tiz::test::LockWatch::sessionOf(db());

    auto saving = std::make_unique<tiz::db::Transaction>(*otherClerk);
    const tiz::core::NamedRows named({}, tiz::core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), carla });
    const std::optional<tiz::core::NamedRows::Missing> missing = named.lock(*otherClerk);
    ASSERT_TRUE(missing && missing->isEmpty()) << tiz::test::errorsOf(*otherClerk).toStdString();
    {
        // The other clerk's invoice stands for his save: the test's own row.
        const tiz::test::FixtureWrites fixture;
        ASSERT_TRUE(otherClerk->execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, "
                                                       "Status) VALUES ('I-9', 0, ?, 10, 0)"),
                                        { keyValue(carla) }));
    }
    RecordDeleter::Result result;
    bool committed = false;
    const bool sawWaiting = tiz::test::LockWatch(database).releaseOnceWaiting(
        deleting, [&] { result = deleteParty(db(), QStringLiteral("Customer"), carla); },
        [&] { committed = saving->commit(); });
    ASSERT_TRUE(sawWaiting) << "the delete never waited for the save";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(result.outcome, RecordDeleter::Outcome::Refused) << tiz::test::errorsOf(db()).toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("I-9"))) << result.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("Customer WHERE CustomerKey = ?"), { keyValue(carla) }), 1);
}

// The delete in flight when Save is pressed: the invoice's save waits for
// the customer's row, then finds him gone and refuses, naming him.
TEST_F(DeletedMeanwhileDbTest, ASaveWaitsForAPartysDeleteInFlightAndIsRefused)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto editor = newDocument(QStringLiteral("Invoice"), carla);
    const Value saving = tiz::test::LockWatch::sessionOf(db());

    auto deleting = std::make_unique<tiz::db::Transaction>(*otherClerk);
    ASSERT_EQ(deleteParty(*otherClerk, QStringLiteral("Customer"), carla).outcome, RecordDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    bool committed = false;
    const bool sawWaiting = tiz::test::LockWatch(database).releaseOnceWaiting(
        saving, [&] { editor->cmdUpdate_Click(); }, [&] { committed = deleting->commit(); });
    const bool saved = !editor->pbNew;
    ASSERT_TRUE(sawWaiting) << "the save never waited for the delete";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("customer C1"))) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

// An invoice open here is deleted from its list by the other clerk, then
// changed and saved here: the clerk is told it was deleted, keeps the
// window with what was typed, as a new invoice, and the next Save stores it.
TEST_F(DeletedMeanwhileDbTest, AnOpenDocumentDeletedByAnotherClerkIsKeptToBeStoredAsNew)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto first = newDocument(QStringLiteral("Invoice"), carla);
    first->cmdUpdate_Click();
    ASSERT_FALSE(first->pbNew) << responder.lastPrompt().toStdString();
    const std::int64_t stored = first->pbInvKey.toLongLong();
    const QString number = first->pbInvNomer;
    first.reset();
    // Sent to QuickBooks, its answer lost: what the exchange knows of it
    // stays with the document kept as new, which QuickBooks may hold.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Invoice SET QbCopy = 'sent, no answer' WHERE InvKey = ?"),
                             { keyValue(stored) }));

    auto editor = std::make_unique<DocumentEditor>(db());
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = QString::number(stored);
    editor->pbNew = false;
    ASSERT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(editor->rsD.setValueAt(0, editor->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("Typed")));
    editor->SetChanged(true);
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), stored).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();

    editor->cmdUpdate_Click();
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.contains(QStringLiteral("has been deleted by another user"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("open it again"))) << told.toStdString();
    EXPECT_TRUE(editor->pbNew);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(editor->txtFields[1]->text().trimmed(), number);
    EXPECT_EQ(Module1::FieldText(editor->rsD.valueAt(0, editor->rsD.fieldIndex(QStringLiteral("Description")))).toText(),
              QStringLiteral("Typed"));
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);

    editor->cmdUpdate_Click();
    ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_NE(editor->pbInvKey.toLongLong(), stored);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND Customer = ?"), { number, keyValue(carla) }), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ?"), { number }).toText(),
              QStringLiteral("Typed"));
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { number }), 1);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND QbCopy = 'sent, no answer'"), { number }), 1)
        << "the kept document keeps what the QuickBooks exchange knows of it";
}

// An invoice kept as new after the other clerk deleted it, its number then
// taken by the other clerk's new invoice: the next Save draws the next number
// at the first press and says so, as for a number the program proposed.
TEST_F(DeletedMeanwhileDbTest, AKeptDocumentsNumberTakenMeanwhileIsDrawnAgain)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto first = newDocument(QStringLiteral("Invoice"), carla);
    first->cmdUpdate_Click();
    ASSERT_FALSE(first->pbNew) << responder.lastPrompt().toStdString();
    const std::int64_t stored = first->pbInvKey.toLongLong();
    const QString number = first->pbInvNomer.trimmed();
    ASSERT_TRUE(first->rsD.setValueAt(0, first->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("Typed")));
    first->SetChanged(true);
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), stored).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    first->cmdUpdate_Click();
    ASSERT_TRUE(first->pbNew) << responder.lastPrompt().toStdString();
    ASSERT_EQ(first->txtFields[1]->text().trimmed(), number);

    auto theirs = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
    type(theirs->txtFields[1], number);
    theirs->setHeader(QStringLiteral("InvNomer"), number);
    theirs->cmdUpdate_Click();
    ASSERT_FALSE(theirs->pbNew) << responder.lastPrompt().toStdString();

    const int shown = responder.messages().size();
    first->cmdUpdate_Click();
    ASSERT_FALSE(first->pbNew) << responder.lastPrompt().toStdString();
    const QString drawn = first->pbInvNomer.trimmed();
    EXPECT_NE(drawn, number);
    ASSERT_EQ(responder.messages().size(), shown + 1);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this invoice was "
                                                     "stored as number %2.")
                                          .arg(number, drawn));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ?"), { drawn }).toText(),
              QStringLiteral("Typed"));
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
    EXPECT_EQ(Module1::FieldText(scalar(QStringLiteral("SELECT InvNomer FROM LastNum"))).toText().trimmed(), drawn);
}

// A payment open here is deleted from its list by the other clerk: its
// Save says it was deleted (not the driver's words) and stores nothing yet;
// the window is kept as a new payment (it used to refuse for good, so what
// was typed could not be saved at all). A second Delete of it from a list
// read before says it was deleted, not that it deleted it.
TEST_F(DeletedMeanwhileDbTest, APaymentDeletedWhileOpenIsKeptAsNewOnSaveAndToldDeletedOnASecondDelete)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto first = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    type(first->txtFields[8], QStringLiteral("50"));
    ASSERT_TRUE(first->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const std::int64_t stored = first->pbPaymentKey.toLongLong();
    first.reset();

    auto editor = open(QStringLiteral("Payment"), stored);
    type(editor->txtFields[8], QStringLiteral("60"));
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Payment"), stored).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();

    EXPECT_FALSE(editor->cmdUpdate_Click());
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.contains(QStringLiteral("has been deleted by another user"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Row cannot be located"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("as a new payment: press Save to store it again"))) << told.toStdString();
    EXPECT_TRUE(editor->pbNew);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);

    const DocumentDeleter::Result again = DocumentDeleter::remove(db(), QStringLiteral("Payment"), stored);
    EXPECT_EQ(again.outcome, DocumentDeleter::Outcome::Gone) << tiz::test::errorsOf(db()).toStdString();
    EXPECT_TRUE(again.message.contains(QStringLiteral("has been deleted by another user"))) << again.message.toStdString();
    tiz::db::Recordset listed;
    ASSERT_TRUE(listed.open(db(), QStringLiteral("SELECT CustomerKey FROM Customer")));
    const int shown = responder.messages().size();
    EXPECT_TRUE(tiz::lists::ListCommands::finishDocumentDelete(again, db(), listed));
    ASSERT_EQ(responder.messages().size(), shown + 1);
    EXPECT_EQ(responder.lastPrompt(), again.message);
}

// A customer's or vendor's payment applied to two of his documents is open
// here; the clerk changes an applied amount, the deposit, the method, the
// reference and the memo while the other clerk deletes the payment from
// its list. Save tells so and writes nothing; the window is a new payment
// holding what was typed, under the same number. The next Save stores it
// as a new payment, and the documents' balances count its applications.
TEST_F(DeletedMeanwhileDbTest, APaymentDeletedWhileOpenIsKeptAsTypedAndStoredAsNew)
{
    struct Case
    {
        const char *kind;
        const char *partyTable;
        const char *documentTable, *documentKey, *word;
        const char *headerTable, *detailTable;
    };
    const Case cases[] = {
        { "Payment", "Customer", "Invoice", "InvKey", "Invoice", "Payment", "PaymentDetail" },
        { "PaymentVen", "Vendor", "Receiver", "ReceiverKey", "Receive", "PaymentVen", "PaymentDetailVen" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromLatin1(c.kind);
        const QString header = QString::fromLatin1(c.headerTable);
        const QString detail = QString::fromLatin1(c.detailTable);
        const std::int64_t party = addParty(QLatin1String(c.partyTable), QStringLiteral("P-") + kind, QStringLiteral("Paula"));
        const std::int64_t first = addDocument(QLatin1String(c.documentTable), kind + QStringLiteral("-1"), party, 100);
        const std::int64_t second = addDocument(QLatin1String(c.documentTable), kind + QStringLiteral("-2"), party, 80);
        const auto balance = [&](std::int64_t document) {
            return scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?")
                              .arg(QLatin1String(c.documentTable), QLatin1String(c.documentKey)),
                          { keyValue(document) })
                .toDouble();
        };
        const auto [stored, number] = storedPayment(kind, party, { { first, 30 }, { second, 20 } });
        ASSERT_DOUBLE_EQ(balance(first), 70);

        auto editor = open(kind, stored);
        ASSERT_EQ(editor->rsD.recordCount(), 2);
        editor->rsD.setValueAt(0, editor->rsD.fieldIndex(QStringLiteral("PaidAmount")), 40.0);
        editor->RecalcPaymentTotal();
        type(editor->txtFields[8], QStringLiteral("10"));
        type(editor->txtFields[5], QStringLiteral("REF-9"));
        type(editor->txtFields[4], QStringLiteral("typed memo"));
        const int check = editor->cmbPaymentMethod->findText(QStringLiteral("Check"));
        ASSERT_GE(check, 0);
        editor->cmbPaymentMethod->setCurrentIndex(check);
        emit editor->cmbPaymentMethod->activated(check);
        const std::int64_t method = editor->header(QStringLiteral("PaymentMethod")).toInteger();
        ASSERT_GT(method, 0);
        ASSERT_EQ(DocumentDeleter::remove(*otherClerk, kind, stored).outcome, DocumentDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        const int shown = responder.messages().size();
        EXPECT_FALSE(editor->cmdUpdate_Click());
        ASSERT_EQ(responder.messages().size(), shown + 1);
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("This payment has been deleted by another user after it was opened. It stays open "
                                 "as you typed it, as a new payment: press Save to store it again."));
        EXPECT_EQ(count(header), 0);
        EXPECT_EQ(count(detail), 0);
        EXPECT_DOUBLE_EQ(balance(first), 100);
        EXPECT_DOUBLE_EQ(balance(second), 80);
        EXPECT_TRUE(editor->pbNew);
        EXPECT_EQ(editor->pbPaymentKey, QStringLiteral("-1"));
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_EQ(editor->txtFields[1]->text().trimmed(), number);
        EXPECT_EQ(editor->txtFields[4]->text(), QStringLiteral("typed memo"));
        EXPECT_EQ(editor->txtFields[5]->text(), QStringLiteral("REF-9"));
        EXPECT_EQ(editor->cmbPaymentMethod->currentText(), QStringLiteral("Check"));
        EXPECT_FALSE(editor->txtCustomNomer->text().isEmpty());
        EXPECT_FALSE(editor->cmdCustomer->isEnabled());
        EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Total")).toDouble(), 60);
        EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 70);
        ASSERT_EQ(editor->rsD.recordCount(), 2);
        EXPECT_EQ(cell(*editor, 0, "InvKey").toInteger(), first);
        EXPECT_DOUBLE_EQ(cell(*editor, 0, "PaidAmount").toDouble(), 40);
        EXPECT_EQ(cell(*editor, 1, "InvKey").toInteger(), second);
        EXPECT_DOUBLE_EQ(cell(*editor, 1, "PaidAmount").toDouble(), 20);

        ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_FALSE(editor->pbNew);
        EXPECT_NE(editor->pbPaymentKey.toLongLong(), stored);
        ASSERT_EQ(count(header), 1);
        tiz::db::Recordset row;
        ASSERT_TRUE(row.open(db(), QStringLiteral("SELECT PaymentKey, PaymentNomer, Customer, PaymentMethod, CreditCard, "
                                                  "Comments, Total, Deposit, PaidAmount FROM %1")
                                       .arg(header)));
        EXPECT_EQ(row.value(QStringLiteral("PaymentKey")).toInteger(), editor->pbPaymentKey.toLongLong());
        EXPECT_EQ(row.value(QStringLiteral("PaymentNomer")).toText().trimmed(), number);
        EXPECT_EQ(row.value(QStringLiteral("Customer")).toInteger(), party);
        EXPECT_EQ(row.value(QStringLiteral("PaymentMethod")).toInteger(), method);
        EXPECT_EQ(row.value(QStringLiteral("CreditCard")).toText(), QStringLiteral("REF-9"));
        EXPECT_EQ(row.value(QStringLiteral("Comments")).toText(), QStringLiteral("typed memo"));
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Total")).toDouble(), 60);
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Deposit")).toDouble(), 10);
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("PaidAmount")).toDouble(), 70);
        tiz::db::Recordset applied;
        ASSERT_TRUE(applied.open(db(), QStringLiteral("SELECT PaymentNomer, Payment, InvKey, PaidAmount FROM %1 "
                                                      "ORDER BY PayDetKey")
                                           .arg(detail)));
        ASSERT_EQ(applied.recordCount(), 2);
        const std::pair<std::int64_t, double> expected[] = { { first, 40 }, { second, 20 } };
        for (int line = 0; line < 2; ++line) {
            EXPECT_EQ(applied.valueAt(line, 0).toText().trimmed(), number);
            EXPECT_EQ(applied.valueAt(line, 1).toText(), QLatin1String(c.word));
            EXPECT_EQ(applied.valueAt(line, 2).toInteger(), expected[line].first);
            EXPECT_DOUBLE_EQ(applied.valueAt(line, 3).toDouble(), expected[line].second);
        }
        EXPECT_DOUBLE_EQ(balance(first), 60);
        EXPECT_DOUBLE_EQ(balance(second), 60);
    }
}

// The number a kept payment holds is the program's, as a kept document's
// is: free, it is stored under it (above); taken by the other clerk before
// the next Save, that Save draws the next number at the first press, stores
// what was typed under it and says so.
TEST_F(DeletedMeanwhileDbTest, AKeptPaymentsNumberTakenMeanwhileIsDrawnAgain)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I-1"), carla, 100);
    const auto [stored, number] = storedPayment(QStringLiteral("Payment"), carla, { { invoice, 30 } });

    auto editor = open(QStringLiteral("Payment"), stored);
    type(editor->txtFields[4], QStringLiteral("typed memo"));
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Payment"), stored).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_FALSE(editor->cmdUpdate_Click());
    ASSERT_TRUE(editor->pbNew) << responder.lastPrompt().toStdString();

    auto theirs = open(QStringLiteral("Payment"), -1, std::int32_t(carla), -1, otherClerk.get());
    type(theirs->txtFields[1], number);
    type(theirs->txtFields[8], QStringLiteral("5"));
    ASSERT_TRUE(theirs->cmdUpdate_Click()) << responder.lastPrompt().toStdString();

    const int shown = responder.messages().size();
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QString drawn = editor->pbPaymentNomer.trimmed();
    EXPECT_NE(drawn, number);
    ASSERT_EQ(responder.messages().size(), shown + 1);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this payment was "
                                                     "stored as number %2.")
                                          .arg(number, drawn));
    EXPECT_EQ(count(QStringLiteral("Payment")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comments FROM Payment WHERE PaymentNomer = ?"), { drawn }).toText(),
              QStringLiteral("typed memo"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE PaymentNomer = ? AND InvKey = ?"),
                            { drawn, keyValue(invoice) })
                         .toDouble(),
                     30);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), { keyValue(invoice) }).toDouble(),
                     70);
    EXPECT_EQ(Module1::FieldText(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum"))).toText().trimmed(), drawn);
}

// The list's Delete on a server that stopped answering, its silence begun
// at the delete's lock statement: one wait of the answer limit, not the
// lock-wait limit on top, and the clerk is told the server is silent, the
// sentence alone.
TEST_F(DeletedMeanwhileDbTest, AListsDeleteOnASilentServerWaitsOnceAndSaysTheServerIsSilent)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file has no server to wait for";
    constexpr int kAnswerSeconds = 2;
    tiz::test::StalledClerk stalled(kAnswerSeconds);
    // A lock wait far longer than any busy machine's delay.
    tiz::db::ConnectionLimits limits = tiz::db::ConnectionLimits::current();
    limits.lockWaitMilliseconds = 600000;
    tiz::db::ConnectionLimits::set(limits);
    ASSERT_TRUE(stalled.open(database.parameters()));
    tiz::db::Connection &clerk = *stalled.connection();
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 10);
    ASSERT_EQ(clerk.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 1);

    stalled.proxy()->holdToServer(true);
    stalled.proxy()->holdToClient(true);
    QElapsedTimer timer;
    timer.start();
    const DocumentDeleter::Result result = DocumentDeleter::remove(clerk, QStringLiteral("Invoice"), invoice);
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Failed);
    EXPECT_GE(waited, kAnswerSeconds * 1000 - 100);
    EXPECT_LT(waited, limits.lockWaitMilliseconds / 2) << "the lock-wait limit was waited on top";

    tiz::db::Recordset listed;
    ASSERT_TRUE(listed.open(db(), QStringLiteral("SELECT InvKey FROM Invoice")));
    const int shown = responder.messages().size();
    EXPECT_FALSE(tiz::lists::ListCommands::finishDocumentDelete(result, clerk, listed));
    ASSERT_EQ(responder.messages().size(), shown + 1);
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The server does not answer. No answer came within 2 seconds")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("not another clerk"))) << told.toStdString();
    stalled.proxy()->forwardAll();
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
}

// Two clerks open a new invoice each and are proposed the same number; the
// other clerk saves first. Left as proposed, this clerk's invoice is stored
// under the next number and the clerk is told so; typed, the number is
// refused as before and nothing is stored.
TEST_F(DeletedMeanwhileDbTest, AProposedNumberAnotherClerkTookIsDrawnAgainATypedOneIsRefused)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    for (const bool typed : { false, true }) {
        SCOPED_TRACE(typed ? "typed" : "proposed");
        auto mine = newDocument(QStringLiteral("Invoice"), carla);
        auto theirs = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
        const QString proposed = mine->txtFields[1]->text().trimmed();
        ASSERT_EQ(theirs->txtFields[1]->text().trimmed(), proposed);
        // Typed: both clerks type the same number of their own.
        const QString wanted = typed ? QStringLiteral("T-1") : proposed;
        if (typed) {
            for (DocumentEditor *editor : { mine.get(), theirs.get() }) {
                editor->txtFields[1]->setText(wanted);
                editor->setHeader(QStringLiteral("InvNomer"), wanted);
            }
        }
        theirs->cmdUpdate_Click();
        ASSERT_FALSE(theirs->pbNew) << responder.lastPrompt().toStdString();
        const int shown = responder.messages().size();
        mine->cmdUpdate_Click();
        ASSERT_EQ(responder.messages().size(), shown + 1);
        const QString told = responder.lastPrompt();
        if (typed) {
            EXPECT_TRUE(mine->pbNew);
            EXPECT_TRUE(told.contains(QStringLiteral("already exists"))) << told.toStdString();
            EXPECT_EQ(mine->txtFields[1]->text().trimmed(), wanted);
            EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { wanted }), 1);
            continue;
        }
        ASSERT_FALSE(mine->pbNew) << told.toStdString();
        const QString stored = mine->pbInvNomer.trimmed();
        EXPECT_NE(stored, proposed);
        EXPECT_TRUE(told.contains(QStringLiteral("Number %1 was taken by another user meanwhile").arg(proposed)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("stored as number %1").arg(stored))) << told.toStdString();
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND Customer = ?"), { stored, keyValue(carla) }), 1);
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { stored }), 1);
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { proposed }), 1);
    }
}

// The other clerk's save is in flight, holding the number, when this
// clerk's Save finds the proposed number still free: the save waits, finds
// it taken under the lock, draws the next and stores under it.
TEST_F(DeletedMeanwhileDbTest, AProposedNumberTakenWhileTheSaveWaitedIsDrawnAgain)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto mine = newDocument(QStringLiteral("Invoice"), carla);
    const QString proposed = mine->txtFields[1]->text().trimmed();
    const Value saving = tiz::test::LockWatch::sessionOf(db());

    // The other clerk's save as it stands holding the number, as every
    // save of a document holds its number.
    auto theirs = std::make_unique<tiz::db::Transaction>(*otherClerk);
    std::vector<tiz::db::BatchStep> hold
        = tiz::numbering::NumberHolds::ofDocument(otherClerk->engine(), QStringLiteral("Invoice"), proposed);
    ASSERT_TRUE(otherClerk->executeBatch(hold)) << tiz::test::errorsOf(*otherClerk).toStdString();
    {
        // His invoice stands for his save: the test's own row.
        const tiz::test::FixtureWrites fixture;
        ASSERT_TRUE(otherClerk->execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, "
                                                       "Status) VALUES (?, 0, ?, 10, 0)"),
                                        { proposed, keyValue(carla) }));
    }
    bool committed = false;
    const bool sawWaiting = tiz::test::LockWatch(database).releaseOnceWaiting(
        saving, [&] { mine->cmdUpdate_Click(); }, [&] { committed = theirs->commit(); });
    ASSERT_TRUE(sawWaiting) << "the save never waited for the other";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
    const QString stored = mine->pbInvNomer.trimmed();
    EXPECT_NE(stored, proposed);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("stored as number %1").arg(stored)))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { proposed }), 1);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { stored }), 1);
}

// The same for two clerks' new payments: the proposed number is drawn again.
TEST_F(DeletedMeanwhileDbTest, AProposedPaymentNumberAnotherClerkTookIsDrawnAgain)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto mine = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    auto theirs = open(QStringLiteral("Payment"), -1, std::int32_t(carla), -1, otherClerk.get());
    const QString proposed = mine->txtFields[1]->text().trimmed();
    ASSERT_EQ(theirs->txtFields[1]->text().trimmed(), proposed);
    type(mine->txtFields[8], QStringLiteral("50"));
    type(theirs->txtFields[8], QStringLiteral("20"));
    ASSERT_TRUE(theirs->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const int shown = responder.messages().size();
    ASSERT_TRUE(mine->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    ASSERT_EQ(responder.messages().size(), shown + 1);
    const QString stored = mine->pbPaymentNomer.trimmed();
    EXPECT_NE(stored, proposed);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Number %1 was taken by another user meanwhile").arg(proposed)))
        << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Deposit FROM Payment WHERE PaymentNomer = ?"), { stored }).toDouble(), 50);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Deposit FROM Payment WHERE PaymentNomer = ?"), { proposed }).toDouble(), 20);
}

// An invoice made from a prepaid order, its first Save refused after the
// transfer question (its customer deleted meanwhile): the question is not
// asked again at the next press, whose save keeps the answer given and
// moves the payment.
TEST_F(DeletedMeanwhileDbTest, TheTransferQuestionIsAskedOncePerDocument)
{
    const std::int64_t olga = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Olga"));
    const std::int64_t gone = addParty(QStringLiteral("Customer"), QStringLiteral("C2"), QStringLiteral("Gone"));
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("SO-1"), olga, 80);
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("P-1"), QStringLiteral("Order"), order, 70);
    auto editor = newDocument(QStringLiteral("Invoice"), gone);
    editor->setHeader(QStringLiteral("OrdKey"), keyValue(order));
    editor->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("SO-1"));
    ASSERT_EQ(deleteParty(*otherClerk, QStringLiteral("Customer"), gone).outcome, RecordDeleter::Outcome::Deleted);
    const auto questions = [this] {
        int asked = 0;
        for (const auto &message : responder.messages())
            asked += message.prompt.contains(QStringLiteral("Want to transfer it")) ? 1 : 0;
        return asked;
    };

    responder.answerMessage(tiz::ui::vbYes);
    editor->cmdUpdate_Click();
    ASSERT_TRUE(editor->pbNew);
    ASSERT_EQ(questions(), 1);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("customer C2"))) << responder.lastPrompt().toStdString();

    ASSERT_TRUE(editor->party()->takeParty(std::int32_t(olga)));
    editor->cmdUpdate_Click();
    ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?"),
                    { keyValue(editor->pbInvKey.toLongLong()) }),
              1);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Order'")), 0);
}

}  // namespace
