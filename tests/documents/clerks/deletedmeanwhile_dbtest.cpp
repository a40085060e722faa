// Two clerks on one company, each on a connection of her own: one deletes,
// from its list, what the other's open window names (its customer or
// vendor, the order it is made from, the document itself); the other's
// Save is refused, naming it, keeps what was typed, and stores nothing
// that names what is gone.

#include "documents/payments/paymentfixture.h"

#include "core/balances/namedrows.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/party/partyheader.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "lists/engine/listmode.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/transaction.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <thread>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;
using tiz::lists::RecordDeleter;

namespace {

Value keyValue(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

class DeletedMeanwhileDbTest : public tiz::test::PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::registerPurchaseOrderKind();
        tiz::documents::installReceivingEditor({});
        item = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, NonStock,"
                                     " NonDepleting) VALUES ('W1', 'W1', 'Widget', 1, 1, 1)"),
                      {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    // A new document of `kind` whose party the clerk chose, as the picker's
    // choice copies it, with one line.
    std::unique_ptr<DocumentEditor> newDocument(const QString &kind, std::int64_t party)
    {
        auto editor = std::make_unique<DocumentEditor>(db());
        editor->pbRegim = kind;
        editor->pbInvKey = QStringLiteral("-1");
        editor->pbNew = true;
        EXPECT_TRUE(editor->Form_Load()) << kind.toStdString() << " " << responder.lastPrompt().toStdString();
        EXPECT_TRUE(editor->party()->takeParty(std::int32_t(party))) << responder.lastPrompt().toStdString();
        setLine(*editor);
        return editor;
    }
    void setLine(DocumentEditor &editor)
    {
        tiz::db::Recordset &lines = editor.rsD;
        const std::pair<const char *, Value> line[] = {
            { "ProductCode", QStringLiteral("W1") }, { "Description", QStringLiteral("Widget") },
            { "Quantity", 1.0 },                     { "ProductKey", keyValue(item) },
        };
        for (const auto &[column, value] : line) {
            const int field = lines.fieldIndex(QLatin1String(column));
            if (field >= 0) {
                EXPECT_TRUE(lines.setValueAt(0, field, value)) << column;
            }
        }
        editor.SetChanged(true);
    }

    // The list's Delete of a customer or vendor, by the other clerk.
    RecordDeleter::Result deleteParty(tiz::db::Connection &on, const QString &table, std::int64_t key)
    {
        const tiz::lists::ListMode *mode = tiz::lists::findListMode(table);
        EXPECT_TRUE(mode) << table.toStdString();
        return RecordDeleter::remove(on, *mode, key);
    }

    // Waits until the server session `pid` waits for a lock another holds.
    bool waitsOnALock(const Value &pid)
    {
        const std::unique_ptr<tiz::db::Connection> watcher = database.openAnother();
        for (int tries = 0; watcher && tries < 3000; ++tries) {
            if (watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                               " AND wait_event_type = 'Lock'"),
                                { pid })
                    .toInteger()
                == 1)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::int64_t item = 0;
    std::unique_ptr<tiz::db::Connection> otherClerk;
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
    const Value deleting = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));

    auto saving = std::make_unique<tiz::db::Transaction>(*otherClerk);
    const tiz::core::NamedRows named({}, tiz::core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), carla });
    const std::optional<tiz::core::NamedRows::Missing> missing = named.lock(*otherClerk);
    ASSERT_TRUE(missing && missing->isEmpty()) << tiz::test::errorsOf(*otherClerk).toStdString();
    ASSERT_TRUE(otherClerk->execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, Status)"
                                                   " VALUES ('I-9', 0, ?, 10, 0)"),
                                    { keyValue(carla) }));
    bool sawWaiting = false;
    bool committed = false;
    std::thread saveEnds([&] {
        sawWaiting = waitsOnALock(deleting);
        committed = saving->commit();
    });
    const RecordDeleter::Result result = deleteParty(db(), QStringLiteral("Customer"), carla);
    saveEnds.join();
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
    const Value saving = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));

    auto deleting = std::make_unique<tiz::db::Transaction>(*otherClerk);
    ASSERT_EQ(deleteParty(*otherClerk, QStringLiteral("Customer"), carla).outcome, RecordDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    bool sawWaiting = false;
    bool committed = false;
    std::thread deleteEnds([&] {
        sawWaiting = waitsOnALock(saving);
        committed = deleting->commit();
    });
    editor->cmdUpdate_Click();
    const bool saved = !editor->pbNew;
    deleteEnds.join();
    ASSERT_TRUE(sawWaiting) << "the save never waited for the delete";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("customer C1"))) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

}  // namespace
