// Two clerks on one company: one deletes from its list the stored
// adjustment the other has open. The other's Save says so in the program's
// words and keeps what was typed, as a new adjustment the next Save stores.

#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "lists/records/documentdeleter.h"
#include "support/testdatabase.h"

using tiz::Value;
using tiz::lists::DocumentDeleter;

namespace {

class AdjustmentDeletedDbTest : public tiz::test::AdjustmentFixture
{
protected:
    // The stored differences of adjustment `number`: "item|difference".
    QStringList differences(const QString &number)
    {
        QStringList result;
        for (const QString &row : storedRows(number))
            result << row.section(QLatin1Char('|'), 0, 1);
        return result;
    }
};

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
        stored = counting->pbReceiverKey;
        number = counting->pbReceiverNomer;
    }
    auto window = open(stored);
    ASSERT_TRUE(type(*window, QStringLiteral("Bucket"), "Difference", QStringLiteral("5")));
    ASSERT_TRUE(type(*window, QStringLiteral("Crate"), "Difference", QStringLiteral("-1")));
    window->txtFields[21]->setText(QStringLiteral("Counted again"));
    emit window->txtFields[21]->textEdited(window->txtFields[21]->text());
    std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Adjustment"), stored).outcome,
              DocumentDeleter::Outcome::Deleted)
        << tiz::test::errorsOf(*otherClerk).toStdString();

    EXPECT_FALSE(window->cmdUpdate_Click());
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("This adjustment has been deleted by another user after it was opened. It stays open as "
                             "you typed it, as a new adjustment: press Save to store it again."));
    EXPECT_TRUE(window->pbNew);
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    EXPECT_EQ(window->txtFields[1]->text().trimmed(), number.trimmed());
    EXPECT_EQ(window->txtFields[21]->text(), QStringLiteral("Counted again"));
    EXPECT_EQ(cell(*window, QStringLiteral("Bucket"), "Difference").toText(), QStringLiteral("5"));
    EXPECT_EQ(count(QStringLiteral("Receiver")), 0);

    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(window->pbNew);
    EXPECT_NE(window->pbReceiverKey, stored);
    EXPECT_EQ(differences(number), (QStringList { QStringLiteral("Axe|1"), QStringLiteral("Bucket|5"),
                                                  QStringLiteral("Crate|-1") }));
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ? AND Statement = ? AND TxnType = 4"),
                    { number, QStringLiteral("Counted again") }),
              1);
}

}  // namespace
