// Two clerks on one company: a stored work order or transfer open here is
// deleted from its list by the other clerk, while it is open or right
// after its save, before the window read it back. The window keeps it as a
// new order with every box of its header (the assembly, its quantity and
// price, the destination) and every line, and the next Save stores it
// whole, producing or arriving at the destination chosen.

#include "documents/clerks/stockmoveclerksfixture.h"
#include "documents/clerks/unwritablesettings.h"

#include "lists/engine/listmode.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;

namespace {

Value keyOf(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

class StockMoveKeptDbTest : public tiz::test::StockMoveClerksTest
{
protected:
    // A new order of `kind` making 2 tables of serial SN-7, moving 8 legs
    // and 2 tops.
    std::unique_ptr<DocumentEditor> newOrder(const char *kind)
    {
        auto e = StockMoveClerksTest::newOrder(kind, { 2, 8, 2 });
        if (e->pbManufacture)
            header(*e).txtSerial->setText(QStringLiteral("SN-7"));
        return e;
    }

    void deleteOrder(const char *kind, std::int64_t order)
    {
        const DocumentDeleter::Result result = DocumentDeleter::remove(*otherClerk, QLatin1String(kind), order);
        EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Deleted)
            << result.message.toStdString() << tiz::test::errorsOf(*otherClerk).toStdString();
    }

    // The window holds the order as typed, a new one, under `number`.
    void expectKeptAsTyped(DocumentEditor &e, const QString &number)
    {
        EXPECT_TRUE(e.pbNew);
        EXPECT_TRUE(e.cmdUpdate->isEnabled());
        EXPECT_EQ(e.header(QStringLiteral("InvNomer")).toText().trimmed(), number);
        EXPECT_EQ(header(e).cmbWarehouseD->currentText(), QStringLiteral("Yard"));
        EXPECT_EQ(header(e).mbDestLocationKey, yard);
        ASSERT_EQ(e.rsD.recordCount(), 2);
        EXPECT_EQ(cell(e, 1, "ProductCode").toText(), QStringLiteral("P-1"));
        EXPECT_DOUBLE_EQ(cell(e, 0, "Quantity").toDouble(), 8);
        if (e.pbManufacture) {
            EXPECT_EQ(header(e).txtProductNomer->text(), QStringLiteral("Table"));
            EXPECT_EQ(assembly(e).mbAssemblyKey, table);
            EXPECT_DOUBLE_EQ(header(e).txtQuantity->text().toDouble(), 2);
            EXPECT_DOUBLE_EQ(header(e).txtPrice->text().toDouble(), 150);
            EXPECT_EQ(header(e).txtSerial->text(), QStringLiteral("SN-7"));
        } else {
            EXPECT_EQ(e.cmbWarehouse->currentText(), QStringLiteral("Hall"));
        }
    }

    // What the next Save stored: the order under `number` to Yard, its two
    // lines, the work order's assembly made there, the transfer's lines
    // arriving there.
    void expectStoredWhole(DocumentEditor &e, const QString &number, std::int64_t deleted)
    {
        e.cmdUpdate_Click();
        ASSERT_FALSE(e.pbNew) << responder.lastPrompt().toStdString();
        const std::int64_t order = e.pbInvKey.toLongLong();
        EXPECT_NE(order, deleted);
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvKey = ? AND InvNomer = ? AND TermPkey = ?"),
                        { keyOf(order), number, keyOf(yard) }),
                  1);
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { number }), 2);
        if (e.pbManufacture) {
            const auto made = rows(QStringLiteral("SELECT ProductKey, ToDayReceiv, UnitPrice, Warehouse, Serial FROM"
                                                  " ReceiverDetail WHERE RecDetKey = (SELECT OrdKey FROM Invoice"
                                                  " WHERE InvKey = ?)"),
                                   { keyOf(order) });
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0][0].toInteger(), table);
            EXPECT_DOUBLE_EQ(made[0][1].toDouble(), 2);
            EXPECT_DOUBLE_EQ(made[0][2].toDouble(), 150);
            EXPECT_EQ(made[0][3].toInteger(), yard);
            EXPECT_EQ(made[0][4].toText(), QStringLiteral("SN-7"));
        } else {
            EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE Transfer = ? AND Warehouse = ?"),
                            { keyOf(order), keyOf(yard) }),
                      2);
        }
        // Nothing of the deleted order came back.
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail")), e.pbManufacture ? 1 : 2);
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM InvoiceDetail"));
        run(QStringLiteral("DELETE FROM Invoice"));
    }
};

// Stored, then deleted by the other clerk while open here; the clerk
// changes nothing more and presses Save.
TEST_F(StockMoveKeptDbTest, AnOrderDeletedWhileOpenKeepsEveryHeaderBoxAndLine)
{
    for (const char *kind : { "WorkOrder", "Transfer" }) {
        SCOPED_TRACE(kind);
        auto e = newOrder(kind);
        e->cmdUpdate_Click();
        ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        const std::int64_t stored = e->pbInvKey.toLongLong();
        const QString number = e->pbInvNomer.trimmed();
        deleteOrder(kind, stored);

        e->SetChanged(true);
        e->cmdUpdate_Click();
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("It stays open as you typed it")))
            << responder.lastPrompt().toStdString();
        ASSERT_NO_FATAL_FAILURE(expectKeptAsTyped(*e, number));
        EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
        ASSERT_NO_FATAL_FAILURE(expectStoredWhole(*e, number, stored));
    }
}

// Deleted by the other clerk right after this clerk's save stored it,
// while the window says its print choice could not be kept, before it
// read the order back.
TEST_F(StockMoveKeptDbTest, AnOrderDeletedBeforeItsReadBackKeepsEveryHeaderBoxAndLine)
{
    for (const char *kind : { "WorkOrder", "Transfer" }) {
        SCOPED_TRACE(kind);
        auto e = newOrder(kind);
        const QString number = e->header(QStringLiteral("InvNomer")).toText().trimmed();
        std::int64_t stored = 0;
        // The work order first asks whether its lines become the
        // assembly's composition.
        if (e->pbManufacture)
            responder.answerMessage(tiz::ui::vbNo);
        {
            tiz::test::UnwritableSettings settings(responder, db(), [&] {
                stored = scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = ?"), { number }).toInteger();
                deleteOrder(kind, stored);
            });
            e->cmdUpdate_Click();
        }
        ASSERT_GT(stored, 0) << "the save stored nothing before its read-back";
        EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("This document was stored, then deleted")))
            << responder.lastPrompt().toStdString();
        ASSERT_NO_FATAL_FAILURE(expectKeptAsTyped(*e, number));
        EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
        ASSERT_NO_FATAL_FAILURE(expectStoredWhole(*e, number, stored));
    }
}

// The assembly a stored work order made: the other clerk's Delete of it
// from the item list is refused naming the work order, not its row of what
// it made ("m").
TEST_F(StockMoveKeptDbTest, AnAssemblyAWorkOrderMadeIsRefusedItsDeleteNamingTheWorkOrder)
{
    auto e = newOrder("WorkOrder");
    e->cmdUpdate_Click();
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    const QString number = e->pbInvNomer.trimmed();
    const tiz::lists::ListMode *mode = tiz::lists::findListMode(QStringLiteral("Product"));
    ASSERT_TRUE(mode);
    const tiz::lists::RecordDeleter::Result result = tiz::lists::RecordDeleter::remove(*otherClerk, *mode, table);
    EXPECT_EQ(result.outcome, tiz::lists::RecordDeleter::Outcome::Refused)
        << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(result.message, QStringLiteral("You can not delete this Product. This product is made by such Work "
                                             "Orders: \r\n# %1; ")
                                  .arg(number))
        << result.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("Product WHERE ProductKey = ?"), { keyOf(table) }), 1);
}

}  // namespace
