// Two clerks on one company: one deletes from its list the stored
// adjustment the other has open. The other's Save says so in the program's
// words and keeps what was typed, as a new adjustment the next Save stores.

#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "lists/engine/listmode.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"
#include "support/testdatabase.h"

using tiz::Value;
using tiz::lists::DocumentDeleter;

namespace {

// Tests run on the adjustment fixture's database; each one opens a second connection with
// database.openAnother() to act as the other clerk.
class AdjustmentDeletedDbTest : public tiz::test::AdjustmentFixture
{
protected:
    // The stored differences of adjustment `number`: "item|difference".
    QStringList differences(const QString &number)
    {
        QStringList result;
        // Each stored row is pipe-separated; section(…, 0, 1) keeps only its first two fields, so
        // a row such as "Axe|1|…" becomes "Axe|1" and later fields do not affect the comparisons.
        for (const QString &row : storedRows(number))
            result << row.section(QLatin1Char('|'), 0, 1);
        return result;
    }
};

// The first Save fails because the adjustment is gone and turns the window into a new one; the
// second Save stores it under a new key with the same number.
TEST_F(AdjustmentDeletedDbTest, AnAdjustmentDeletedMeanwhileIsKeptAsNewWithWhatWasTyped)
{
    for (const char *name : { "Axe", "Bucket", "Crate" })
        addItem(QLatin1String(name), 2);
    std::int64_t stored = 0;
    QString number;
    {
        auto counting = open();
        ASSERT_TRUE(type(*counting, QStringLiteral("Axe"), "NewQuantity", QStringLiteral("1")));
        ASSERT_TRUE(type(*counting, QStringLiteral("Bucket"), "NewQuantity", QStringLiteral("2")));
        ASSERT_TRUE(counting->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        // The key shows later that the second Save made a new row; the number shows that the new
        // adjustment keeps the one typed.
        stored = counting->pbReceiverKey;
        number = counting->pbReceiverNomer;
    }
    auto window = open(stored);
    ASSERT_TRUE(type(*window, QStringLiteral("Bucket"), "Difference", QStringLiteral("5")));
    ASSERT_TRUE(type(*window, QStringLiteral("Crate"), "Difference", QStringLiteral("-1")));
    window->txtFields[21]->setText(QStringLiteral("Counted again"));
    // Qt emits textEdited only for the user's edits, not for setText, so it is emitted by hand to
    // let the window react as it does to typing.
    emit window->txtFields[21]->textEdited(window->txtFields[21]->text());
    std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Adjustment"), stored).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();

    // Save fails, and the deletion leaves no Receiver row, so the count below is 0.
    EXPECT_FALSE(window->cmdUpdate_Click());
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("This adjustment has been deleted by another user after it was opened. It stays open as "
                             "you typed it, as a new adjustment: press Save to store it again."));
    // The window is now new with Save still enabled, so the next Save inserts instead of updating
    // a row that is gone.
    EXPECT_TRUE(window->pbNew);
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    EXPECT_EQ(window->txtFields[1]->text().trimmed(), number.trimmed());
    EXPECT_EQ(window->txtFields[21]->text(), QStringLiteral("Counted again"));
    EXPECT_EQ(cell(*window, QStringLiteral("Bucket"), "Difference").toText(), QStringLiteral("5"));
    EXPECT_EQ(count(QStringLiteral("Receiver")), 0);

    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(window->pbNew);
    EXPECT_NE(window->pbReceiverKey, stored);
    // Axe keeps the 1 of the first count although this window never touched it: the rows read at
    // open are carried into the new adjustment along with the typed Bucket and Crate.
    EXPECT_EQ(differences(number), (QStringList { QStringLiteral("Axe|1"), QStringLiteral("Bucket|5"),
                                                  QStringLiteral("Crate|-1") }));
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ? AND Statement = ? AND TxnType = 4"),
                    { number, QStringLiteral("Counted again") }),
              1);
}

}  // namespace

namespace {

// A new or a stored adjustment pointed at a location or a customer that no
// document names yet; the other clerk deletes it from its list before Save.
// Save is refused naming it and stores nothing; the window keeps the choice
// and the counted quantity, still to be saved.
TEST_F(AdjustmentDeletedDbTest, AnAdjustmentPointedAtARowDeletedMeanwhileIsRefusedNamingIt)
{
    addItem(QStringLiteral("Axe"), 2);
    std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    // Four cases: new or stored adjustment, crossed with a chosen location or customer; `told` is
    // how the refusal names the deleted row.
    struct Case
    {
        bool stored;
        bool location;  // else the customer
        const char *told;
    };
    const Case cases[] = {
        { false, true, "location Dock" },
        { false, false, "customer Nadia" },
        { true, true, "location Dock" },
        { true, false, "customer Nadia" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored ? "stored" : "new") + (c.location ? " location" : " customer"));
        // Stays -1 in the new cases and is passed to open and to the header query as it is.
        std::int64_t stored = -1;
        if (c.stored) {
            auto counting = open();
            ASSERT_TRUE(type(*counting, QStringLiteral("Axe"), "NewQuantity", QStringLiteral("1")));
            ASSERT_TRUE(counting->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            stored = counting->pbReceiverKey;
        }
        const auto storedHeader = [&] {
            return column(QStringLiteral("SELECT Warehouse, TermsKey FROM Receiver WHERE ReceiverKey = ?"),
                          { Value(static_cast<long long>(stored)) });
        };
        // Read before the window opens, so the refused Save can be shown to leave the stored
        // header as it was.
        const QStringList before = storedHeader();
        // Made before the window opens, named by no document yet.
        // The fixture's locations carry keys of their own: so does this one.
        const std::int64_t chosen
            = c.location ? insert(QStringLiteral("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (40, 'Dock', 0)"),
                                  {}, QStringLiteral("Warehouse"), QStringLiteral("PKey"))
                         : insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES "
                                                 "('Nadia', 'Nadia', 'Nadia')"),
                                  {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
        auto window = open(stored);
        if (c.location) {
            // The new location is chosen in the window by its key, 40 from the insert above.
            ASSERT_NO_FATAL_FAILURE(choose(*window, window->cmbWarehouse, int(chosen)));
        } else {
            // The key is queued in picks before cmdCustomer_Click, and the window takes it as its
            // customer, which the next line checks through TermsKey.
            picks.push_back(std::int32_t(chosen));
            window->cmdCustomer_Click();
        }
        const char *header = c.location ? "Warehouse" : "TermsKey";
        ASSERT_EQ(window->header(QLatin1String(header)).toInteger(), chosen);
        // A stored adjustment's line is edited through Difference, a new one's through
        // NewQuantity.
        ASSERT_TRUE(type(*window, QStringLiteral("Axe"), c.stored ? "Difference" : "NewQuantity", QStringLiteral("5")));
        const tiz::lists::ListMode *list
            = tiz::lists::findListMode(c.location ? QStringLiteral("Warehouse") : QStringLiteral("Customer"));
        ASSERT_TRUE(list);
        // Deleted through its list on the other connection while the window still holds its key.
        ASSERT_EQ(tiz::lists::RecordDeleter::remove(*otherClerk, *list, chosen).outcome,
                  tiz::lists::RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        EXPECT_FALSE(window->cmdUpdate_Click());
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("The adjustment could not be saved: %1 has been deleted by another user meanwhile.")
                .arg(QLatin1String(c.told))))
            << responder.lastPrompt().toStdString();
        // A stored case keeps its one header and a new case has none, so the refused Save inserted
        // nothing.
        EXPECT_EQ(count(QStringLiteral("Receiver")), c.stored ? 1 : 0);
        EXPECT_EQ(storedHeader(), before);
        // No detail row names the deleted key, as a warehouse or as a customer.
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE Warehouse = ? OR Customer = ?"),
                        { Value(static_cast<long long>(chosen)), Value(static_cast<long long>(chosen)) }),
                  0);
        // The window keeps its state, its choice and the typed 5, so the user can choose again and
        // save.
        EXPECT_EQ(window->pbNew, !c.stored);
        EXPECT_TRUE(window->cmdUpdate->isEnabled());
        EXPECT_EQ(window->header(QLatin1String(header)).toInteger(), chosen);
        EXPECT_EQ(cell(*window, QStringLiteral("Axe"), c.stored ? "Difference" : "NewQuantity").toText(),
                  QStringLiteral("5"));
        // The window is dropped first, then every adjustment row is deleted, so each case starts
        // with an empty Receiver table and its counts hold.
        window.reset();
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM Receiver"));
    }
}

}  // namespace

namespace {

// A new count of Axe and Bucket, or a stored adjustment of Axe given a
// difference for Bucket: the other clerk deletes Bucket from the item list
// (no document names it yet) before Save. Save is refused naming it and
// stores nothing; the window keeps what was typed, still to be saved.
TEST_F(AdjustmentDeletedDbTest, AnAdjustmentLineOfAnItemDeletedMeanwhileIsRefusedNamingIt)
{
    std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    const tiz::lists::ListMode *items = tiz::lists::findListMode(QStringLiteral("Product"));
    ASSERT_TRUE(items);
    addItem(QStringLiteral("Axe"), 2);
    // The same steps run for a new count and for a stored adjustment; Axe is added once and stays
    // for both.
    for (const bool stored : { false, true }) {
        SCOPED_TRACE(stored ? "stored" : "new");
        // Bucket is added again in each pass because the previous pass deleted it.
        const std::int64_t bucket = addItem(QStringLiteral("Bucket"), 3);
        std::int64_t key = -1;
        QString number;
        if (stored) {
            auto counting = open();
            ASSERT_TRUE(type(*counting, QStringLiteral("Axe"), "NewQuantity", QStringLiteral("1")));
            ASSERT_TRUE(counting->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            key = counting->pbReceiverKey;
            number = counting->pbReceiverNomer;
        }
        // A new count has nothing stored to compare with, so its list stays empty.
        const QStringList before = stored ? differences(number) : QStringList();
        auto window = open(key);
        const char *column = stored ? "Difference" : "NewQuantity";
        // A new count types Axe too, so the count holds a line besides Bucket's.
        if (!stored) {
            ASSERT_TRUE(type(*window, QStringLiteral("Axe"), column, QStringLiteral("1")));
        }
        ASSERT_TRUE(type(*window, QStringLiteral("Bucket"), column, QStringLiteral("4")));
        // Bucket is deleted through the item list on the other connection after it was typed in
        // the window.
        ASSERT_EQ(tiz::lists::RecordDeleter::remove(*otherClerk, *items, bucket).outcome,
                  tiz::lists::RecordDeleter::Outcome::Deleted)
            << tiz::test::errorsOf(*otherClerk).toStdString();

        EXPECT_FALSE(window->cmdUpdate_Click());
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("The adjustment could not be saved: item Bucket has been deleted by another user meanwhile.")))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("Receiver")), stored ? 1 : 0);
        if (stored) {
            // The stored adjustment's rows are the ones it had before the refused Save.
            EXPECT_EQ(differences(number), before);
        }
        // No row of the deleted Bucket was stored, in either case.
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ProductKey = ?"), { Value(static_cast<long long>(bucket)) }),
                  0);
        EXPECT_EQ(window->pbNew, !stored);
        EXPECT_TRUE(window->cmdUpdate->isEnabled());
        EXPECT_EQ(cell(*window, QStringLiteral("Bucket"), column).toText(), QStringLiteral("4"));
        // The window is dropped and the adjustment rows cleared, so the next pass counts Receiver
        // rows from zero.
        window.reset();
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM Receiver"));
    }
}

}  // namespace
