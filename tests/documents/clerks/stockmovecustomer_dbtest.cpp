// Two clerks on one company, each on a connection of her own: a work order
// or transfer made for a customer while the other clerk deletes him from
// the customer list. The save is refused naming him and stores nothing, or
// the delete waits for the save and then sees the order.

#include "documents/clerks/stockmoveclerksfixture.h"

#include "core/numbering/numberorder.h"
#include "core/values/fieldvalues.h"
#include "lists/engine/listmode.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/commitgate.h"
#include "support/lockwatch.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::RecordDeleter;

namespace {

Value asKey(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

class StockMoveCustomerDbTest : public tiz::test::StockMoveClerksTest
{
protected:
    // A new order of `kind` making 1 table, moving 4 legs and a top.
    std::unique_ptr<DocumentEditor> newOrder(const char *kind)
    {
        return StockMoveClerksTest::newOrder(kind, { 1, 4, 1 });
    }

    // The customer chosen through the order's own command: a work order's
    // customer button, a transfer's (whose box is hidden) Edit menu entry.
    void chooseCustomer(DocumentEditor &e, std::int64_t customer)
    {
        pickerAnswers(int(customer));
        if (e.pbManufacture) {
            e.cmdCustomer->click();
        } else {
            QAction *entry = nullptr;
            for (QAction *action : e.findChildren<QAction *>())
                if (action->objectName() == QLatin1String("mnuPartyList"))
                    entry = action;
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        }
        EXPECT_EQ(e.header(QStringLiteral("Customer")).toInteger(), customer);
    }

    // The list's Delete of a customer.
    static RecordDeleter::Result deleteCustomer(tiz::db::Connection &on, std::int64_t customer)
    {
        const tiz::lists::ListMode *mode = tiz::lists::findListMode(QStringLiteral("Customer"));
        EXPECT_TRUE(mode);
        return RecordDeleter::remove(on, *mode, customer);
    }

    // What a save of a work order or transfer stores, in every table it writes.
    int storedRows()
    {
        return count(QStringLiteral("Invoice")) + count(QStringLiteral("InvoiceDetail"))
            + count(QStringLiteral("ReceiverDetail"));
    }

    void TearDown() override
    {
        tiz::core::RecordPickers::install(QStringLiteral("InvoiceList"), {});
        StockMoveClerksTest::TearDown();
    }

    // The document picker answers with `key`; the question that follows
    // is answered yes.
    void documentPickerAnswers(std::int64_t key)
    {
        tiz::core::RecordPickers::install(QStringLiteral("InvoiceList"), [key](const tiz::core::PickerRequest &) {
            return tiz::core::PickerResult(std::int32_t(key));
        });
        responder.answerMessage(tiz::ui::vbYes);
    }

    // The "&Edit" menu's Corresponding Sale Order.
    static void copySalesOrder(DocumentEditor &e)
    {
        for (QAction *action : e.findChildren<QAction *>())
            if (action->objectName() == QLatin1String("mnuCorrespondingOrder")) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no Corresponding Sale Order entry";
    }
};

// Each order made for a customer: the other clerk deletes him from his list
// (nothing names him yet, so the list lets him go); Save is refused naming
// him, nothing is stored and the window keeps what was typed. With another
// customer chosen, the same window saves.
TEST_F(StockMoveCustomerDbTest, AnOrderNamingACustomerDeletedMeanwhileIsRefusedNamingHim)
{
    struct Case
    {
        const char *kind;
        const char *noun;
        const char *lastNumber;
    };
    const Case cases[] = {
        { "WorkOrder", "work order", "WorkOrder" },
        { "Transfer", "transfer order", "Transfer" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString goneName = QStringLiteral("Gone for %1").arg(QLatin1String(c.kind));
        const std::int64_t gone = addCustomer(goneName);
        const std::int64_t kept = addCustomer(QStringLiteral("Kept for %1").arg(QLatin1String(c.kind)));
        const QString lastBefore
            = scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(c.lastNumber))).toText();
        const auto assemblyCost = [this] {
            return scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { asKey(table) })
                .toDouble();
        };
        const double costBefore = assemblyCost();
        auto e = newOrder(c.kind);
        ASSERT_NO_FATAL_FAILURE(chooseCustomer(*e, gone));
        const QString number = e->header(QStringLiteral("InvNomer")).toText().trimmed();
        ASSERT_EQ(deleteCustomer(*otherClerk, gone).outcome, RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        e->cmdUpdate_Click();
        const QString told = responder.lastPrompt();
        EXPECT_TRUE(e->pbNew);
        EXPECT_TRUE(told.startsWith(QStringLiteral("The %1 could not be saved: customer %2 has been deleted by"
                                                   " another user meanwhile.")
                                        .arg(QLatin1String(c.noun), goneName)))
            << told.toStdString();
        EXPECT_EQ(storedRows(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(c.lastNumber))).toText(),
                  lastBefore);
        EXPECT_DOUBLE_EQ(assemblyCost(), costBefore);
        // What the clerk typed is still there to be saved.
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(e->header(QStringLiteral("InvNomer")).toText().trimmed(), number);
        EXPECT_EQ(header(*e).cmbWarehouseD->currentText(), QStringLiteral("Yard"));
        EXPECT_EQ(e->txtCustomNomer->text(), goneName);
        ASSERT_EQ(e->rsD.recordCount(), 2);
        EXPECT_EQ(cell(*e, 1, "ProductCode").toText(), QStringLiteral("P-1"));
        EXPECT_DOUBLE_EQ(cell(*e, 0, "Quantity").toDouble(), 4);
        if (e->pbManufacture) {
            EXPECT_EQ(header(*e).txtProductNomer->text(), QStringLiteral("Table"));
        }

        ASSERT_NO_FATAL_FAILURE(chooseCustomer(*e, kept));
        e->cmdUpdate_Click();
        ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        const Value stored = asKey(e->pbInvKey.toLongLong());
        EXPECT_EQ(scalar(QStringLiteral("SELECT Customer FROM Invoice WHERE InvKey = ?"), { stored }).toInteger(), kept);
        EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { stored }).toText().trimmed(),
                  number);
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { number }), 2);
        EXPECT_EQ(count(QStringLiteral("Customer WHERE CustomerKey = ?"), { asKey(gone) }), 0);
        run(QStringLiteral("DELETE FROM InvoiceDetail"));
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM Invoice"));
    }
}

// A stored work order or transfer opened again and pointed at a customer
// or a destination that no document names yet; the other clerk deletes it
// from its list before Save. Save is refused naming it; the stored order
// keeps what it named and the window keeps the choice, still to be saved.
TEST_F(StockMoveCustomerDbTest, AStoredOrderPointedAtACustomerOrDestinationDeletedMeanwhileIsRefused)
{
    struct Case
    {
        const char *kind;
        const char *noun;
        bool customer;  // else the destination
    };
    const Case cases[] = {
        { "WorkOrder", "work order", true },
        { "WorkOrder", "work order", false },
        { "Transfer", "transfer order", true },
        { "Transfer", "transfer order", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.customer ? " customer" : " destination"));
        std::int64_t stored = 0;
        {
            auto storing = newOrder(c.kind);
            ASSERT_TRUE(save(*storing)) << responder.lastPrompt().toStdString();
            stored = storing->pbInvKey.toLongLong();
        }
        // Made before the window opens, named by no document yet.
        const std::int64_t chosen = c.customer ? addCustomer(QStringLiteral("Nadia Works")) : addLocation(QStringLiteral("Dock"));
        const char *column = c.customer ? "Customer" : "TermPkey";
        const auto storedValue = [&] {
            return scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvKey = ?").arg(QLatin1String(column)),
                          { asKey(stored) })
                .toInteger();
        };
        const std::int64_t before = storedValue();
        auto e = openOrder(c.kind, stored, QLatin1String(c.kind) == QLatin1String("WorkOrder"));
        ASSERT_FALSE(e->pbNew);
        if (c.customer) {
            ASSERT_NO_FATAL_FAILURE(chooseCustomer(*e, chosen));
        } else {
            ASSERT_NO_FATAL_FAILURE(chooseDestination(*e, "Dock"));
        }
        ASSERT_EQ(e->header(QLatin1String(column)).toInteger(), chosen);
        const tiz::lists::ListMode *list
            = tiz::lists::findListMode(c.customer ? QStringLiteral("Customer") : QStringLiteral("Warehouse"));
        ASSERT_TRUE(list);
        ASSERT_EQ(RecordDeleter::remove(*otherClerk, *list, chosen).outcome, RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        const qsizetype shownBefore = responder.messages().size();
        e->cmdUpdate_Click();
        const QString told = responder.lastPrompt();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The %1 could not be saved: %2 has been deleted by another user "
                                                   "meanwhile.")
                                        .arg(QLatin1String(c.noun),
                                             c.customer ? QStringLiteral("customer Nadia Works")
                                                        : QStringLiteral("location Dock"))))
            << told.toStdString();
        // Refused before any question: nothing is asked for a save that
        // cannot be stored.
        EXPECT_EQ(responder.messages().size(), shownBefore + 1) << told.toStdString();
        EXPECT_EQ(storedValue(), before);
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE %1 = ?").arg(QLatin1String(column)), { asKey(chosen) }), 0);
        EXPECT_FALSE(e->pbNew);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(e->header(QLatin1String(column)).toInteger(), chosen);
        e.reset();
        run(QStringLiteral("DELETE FROM InvoiceDetail"));
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM Invoice"));
    }
}

// An order names a sales order it was copied from (a transfer), or a line
// copied from a stored transfer names the vendor the goods came from. The
// other clerk deletes the sales order, or the source transfer and then the
// vendor, from their lists before Save (nothing stored names them then).
// Save is refused naming what is gone; nothing stored names it, a stored
// order keeps what it named, and the window keeps the copy, still to be
// saved.
TEST_F(StockMoveCustomerDbTest, AnOrderCopiedFromADocumentDeletedMeanwhileIsRefusedNamingWhatIsGone)
{
    struct Case
    {
        const char *kind;
        const char *noun;
        bool stored;
        bool salesOrder;  // else a line's vendor
    };
    const Case cases[] = {
        { "Transfer", "transfer order", false, true },
        { "Transfer", "transfer order", true, true },
        { "Transfer", "transfer order", false, false },
        { "WorkOrder", "work order", false, false },
        { "WorkOrder", "work order", true, false },
    };
    const std::int64_t buyer = addCustomer(QStringLiteral("Buyer Inc"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.stored ? " stored" : " new") + (c.salesOrder ? " order" : " vendor"));
        const bool workOrder = QLatin1String(c.kind) == QLatin1String("WorkOrder");
        std::unique_ptr<DocumentEditor> e;
        std::int64_t stored = 0;
        // The stored order's link and customer.
        const auto storedHeader = [&] {
            return std::make_pair(
                scalar(QStringLiteral("SELECT OrdKey FROM Invoice WHERE InvKey = ?"), { asKey(stored) }).toInteger(),
                scalar(QStringLiteral("SELECT Customer FROM Invoice WHERE InvKey = ?"), { asKey(stored) }).toInteger());
        };
        std::pair<std::int64_t, std::int64_t> headerBefore;
        if (c.stored) {
            {
                auto storing = newOrder(c.kind);
                ASSERT_TRUE(save(*storing)) << responder.lastPrompt().toStdString();
                stored = storing->pbInvKey.toLongLong();
            }
            headerBefore = storedHeader();
            e = openOrder(c.kind, stored, workOrder);
            ASSERT_FALSE(e->pbNew);
        } else {
            e = newOrder(c.kind);
        }
        const int rowsBefore = storedRows();
        std::int64_t gone = 0;
        QString told;
        if (c.salesOrder) {
            gone = 907;
            run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer) VALUES (907, 'SO-7', ?)"), { asKey(buyer) });
            run(QStringLiteral("INSERT INTO OrderDetail (InvNomer, ProductKey, ProductCode, Description, Quantity, "
                               "UnitPrice) VALUES ('SO-7', ?, 'L-1', 'ordered legs', 2, 5)"),
                { asKey(leg) });
            documentPickerAnswers(907);
            copySalesOrder(*e);
            ASSERT_EQ(e->header(QStringLiteral("OrdKey")).toInteger(), 907);
            ASSERT_EQ(tiz::lists::DocumentDeleter::remove(*otherClerk, QStringLiteral("Order"), 907).outcome,
                      tiz::lists::DocumentDeleter::Outcome::Deleted)
                << tiz::test::errorsOf(*otherClerk).toStdString();
            told = QStringLiteral("Order SO-7");
        } else {
            gone = insert(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V9', 'Vito', "
                                         "'Vito Ltd')"),
                          {}, QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
            const std::int64_t source = addOrder(QStringLiteral("tr-9"), 3, asKey(yard), Value(0));
            addLine(QStringLiteral("tr-9"), QStringLiteral("L-1"), 3, 2);
            run(QStringLiteral("UPDATE InvoiceDetail SET ProductKey = ?, VendorK = ? WHERE InvNomer = 'tr-9'"),
                { asKey(leg), asKey(gone) });
            documentPickerAnswers(source);
            e->cmdPaste->click();
            ASSERT_EQ(cell(*e, e->rsD.recordCount() - 1, "VendorK").toInteger(), gone);
            ASSERT_EQ(tiz::lists::DocumentDeleter::remove(*otherClerk, QStringLiteral("Transfer"), source).outcome,
                      tiz::lists::DocumentDeleter::Outcome::Deleted)
                << tiz::test::errorsOf(*otherClerk).toStdString();
            const tiz::lists::ListMode *vendors = tiz::lists::findListMode(QStringLiteral("Vendor"));
            ASSERT_TRUE(vendors);
            ASSERT_EQ(RecordDeleter::remove(*otherClerk, *vendors, gone).outcome, RecordDeleter::Outcome::Deleted)
                << tiz::test::errorsOf(*otherClerk).toStdString();
            told = QStringLiteral("vendor Vito");
        }
        const int lines = e->rsD.recordCount();

        e->cmdUpdate_Click();
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("The %1 could not be saved: %2 has been deleted by another user meanwhile.")
                .arg(QLatin1String(c.noun), told)))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(storedRows(), rowsBefore);
        EXPECT_EQ(count(c.salesOrder ? QStringLiteral("Invoice WHERE OrdKey = ? AND TxnType = 3")
                                     : QStringLiteral("InvoiceDetail WHERE VendorK = ?"),
                        { asKey(gone) }),
                  0);
        if (c.stored) {
            EXPECT_EQ(storedHeader(), headerBefore);
            EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = (SELECT InvNomer FROM Invoice WHERE InvKey = ?)"),
                            { asKey(stored) }),
                      2);
        }
        EXPECT_EQ(e->pbNew, !c.stored);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        ASSERT_EQ(e->rsD.recordCount(), lines);
        if (c.salesOrder) {
            EXPECT_EQ(e->header(QStringLiteral("OrdKey")).toInteger(), 907);
        } else {
            EXPECT_EQ(cell(*e, lines - 1, "VendorK").toInteger(), gone);
            EXPECT_EQ(Module1::FieldText(cell(*e, lines - 1, "Vendor")).toText(), QStringLiteral("Vito"));
        }
        e.reset();
        run(QStringLiteral("DELETE FROM InvoiceDetail"));
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM Invoice"));
    }
}

// The work order's save in flight, holding its customer, when the other
// clerk presses the list's Delete of him: the delete waits for the save,
// then sees the order and refuses. The save is held at its commit until
// the delete is seen waiting.
TEST_F(StockMoveCustomerDbTest, ACustomersDeleteWaitsForAWorkOrdersSaveInFlightAndSeesIt)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t carla = addCustomer(QStringLiteral("Carla Works"));
    auto e = newOrder("WorkOrder");
    ASSERT_NO_FATAL_FAILURE(chooseCustomer(*e, carla));
    const QString number = e->header(QStringLiteral("InvNomer")).toText().trimmed();
    const Value saving = tiz::test::LockWatch::sessionOf(db());
    const Value deleting = tiz::test::LockWatch::sessionOf(*otherClerk);

    RecordDeleter::Result result;
    const tiz::test::CommitGate::HeldSave seen = tiz::test::CommitGate::otherDuringSave(
        database, QStringLiteral("Invoice"), saving, deleting, [&] { e->cmdUpdate_Click(); },
        [&] { result = deleteCustomer(*otherClerk, carla); });
    ASSERT_TRUE(seen.saveHeld) << "the save was never held at its commit";
    EXPECT_TRUE(seen.otherWaited) << "the delete never waited for the save";
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(result.outcome, RecordDeleter::Outcome::Refused) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_TRUE(result.message.contains(number)) << result.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("Customer WHERE CustomerKey = ?"), { asKey(carla) }), 1);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND Customer = ? AND TxnType = 2"),
                    { number, asKey(carla) }),
              1);
}

// The customer's delete in flight when the transfer's Save is pressed: the
// save waits for his row, then finds him gone and refuses, naming him.
TEST_F(StockMoveCustomerDbTest, ATransfersSaveWaitsForItsCustomersDeleteInFlightAndIsRefused)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t carla = addCustomer(QStringLiteral("Carla Works"));
    auto e = newOrder("Transfer");
    ASSERT_NO_FATAL_FAILURE(chooseCustomer(*e, carla));
    const Value saving = tiz::test::LockWatch::sessionOf(db());

    auto deletingNow = std::make_unique<tiz::db::Transaction>(*otherClerk);
    ASSERT_EQ(deleteCustomer(*otherClerk, carla).outcome, RecordDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    bool committed = false;
    const bool saveWaited = tiz::test::LockWatch(database).releaseOnceWaiting(
        saving, [&] { e->cmdUpdate_Click(); }, [&] { committed = deletingNow->commit(); });
    ASSERT_TRUE(saveWaited) << "the save never waited for the delete";
    ASSERT_TRUE(committed) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("customer Carla Works has been deleted")))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(storedRows(), 0);
}

// Work orders and transfers record their last number too: a window opened
// before others saved stores the lower number it was proposed (free again
// once the list deleted it) and the record stays at the highest.
TEST_F(StockMoveCustomerDbTest, AnOrderSavedUnderALowerNumberLeavesTheLastNumberUsedWhereItWas)
{
    for (const char *kind : { "WorkOrder", "Transfer" }) {
        SCOPED_TRACE(kind);
        const auto lastNumber = [&] {
            return Module1::FieldText(scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(kind))))
                .toText()
                .trimmed();
        };
        auto a = newOrder(kind);
        const QString proposed = a->txtFields[1]->text().trimmed();
        std::vector<std::pair<std::int64_t, QString>> others;
        for (int i = 0; i < 3; ++i) {
            auto other = newOrder(kind);
            ASSERT_TRUE(save(*other)) << responder.lastPrompt().toStdString();
            others.emplace_back(other->pbInvKey.toLongLong(), other->pbInvNomer.trimmed());
        }
        ASSERT_EQ(others.front().second, proposed);
        ASSERT_EQ(tiz::lists::DocumentDeleter::remove(db(), QString::fromLatin1(kind), others.front().first).outcome,
                  tiz::lists::DocumentDeleter::Outcome::Deleted);
        ASSERT_TRUE(save(*a)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(a->pbInvNomer.trimmed(), proposed);
        EXPECT_EQ(lastNumber(), others.back().second);
        auto next = newOrder(kind);
        ASSERT_TRUE(save(*next)) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(tiz::numbering::ranksAbove(next->pbInvNomer, others.back().second))
            << next->pbInvNomer.toStdString();
        EXPECT_EQ(lastNumber(), next->pbInvNomer.trimmed());
    }
}

}  // namespace
