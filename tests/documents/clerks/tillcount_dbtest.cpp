// A till sells saws while a clerk saves her count of saws. The count's
// difference is the count less the stock as it stands under the count's
// hold of the item, so that the stock stored is what the two saves give in
// the order they were stored: the register's sale holds its items against
// the count until it is stored, and the count, which waits for it, reads
// the stock with the sale. The sale is the register's own save, on a
// connection of its own; the count is the count window's own Save.

#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "documents/pos/posoptions.h"
#include "documents/pos/receipt/posreceiptsave.h"
#include "documents/pos/amounts/postotals.h"
#include "platform/db/transaction.h"
#include "support/lockwatch.h"
#include "support/testenv.h"

#include <memory>
#include <optional>
#include <thread>

using tiz::Value;
using tiz::test::LockWatch;

namespace {

class TillCountDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void SetUp() override
    {
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        // 20 saws on hand at 2.00.
        saw = addItem(QStringLiteral("Saw"), 2);
        receive(saw, 20);
        till = database.openAnother();
        ASSERT_TRUE(till && till->isOpen());
    }

    // The till's sale of 2 saws at 4.00, as its Print Receipt stores it.
    std::optional<tiz::documents::PosSavedReceipt> tillSale()
    {
        tiz::documents::PosOptions options;
        options.Group = QStringLiteral("Cash Sale");
        const tiz::documents::PosTotals totals = tiz::documents::posTotals({ { 2, 4.0, QStringLiteral("N") } }, {});
        return tiz::documents::PosReceiptSave(*till).save(
            tiz::documents::PosReceiptHeader::from(options, tiz::ui::clock().now()), totals,
            { { std::int32_t(saw), QStringLiteral("Saw"), QStringLiteral("a saw"), QStringLiteral("N"), 2, 4.0, 1 } });
    }

    // The differences stored under `number`, "item|difference".
    QStringList differences(const QString &number)
    {
        QStringList result;
        for (const QString &row : storedRows(number))
            result << row.section(QLatin1Char('|'), 0, 1);
        return result;
    }

    std::int64_t saw = 0;
    std::unique_ptr<tiz::db::Connection> till;
};

// Counted 25 with 20 shown. On the server the till's sale is held at the
// last numbers (a third session holds them) after it took its items, and
// the count is saved meanwhile: it waits for the sale, which is stored
// first once the numbers go; the count then reads 18, asks, and stores 7,
// leaving the 25 counted. Had the count not waited, it would store 5 from
// the 20 it read beside the sale, and 23 would stand on hand. On the file
// one clerk writes at a time: the sale goes first, with the same figures.
TEST_F(TillCountDbTest, ACountSavedBesideATillSaleOfItsItemCountsTheSale)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    ASSERT_DOUBLE_EQ(cell(*window, QStringLiteral("Saw"), "Difference").toDouble(), 5);
    responder.answerMessage(tiz::ui::vbYes);
    std::optional<tiz::documents::PosSavedReceipt> sold;
    bool stored = false;
    if (tiz::test::onPostgres()) {
        const LockWatch watch(database);
        const Value selling = LockWatch::sessionOf(*till), counting = LockWatch::sessionOf(db());
        const std::unique_ptr<tiz::db::Connection> holder = database.openAnother();
        ASSERT_TRUE(holder && holder->isOpen());
        tiz::db::Transaction holding(*holder);
        ASSERT_TRUE(holding.isActive() && holder->execute(QStringLiteral("UPDATE LastNum SET InvNomer = InvNomer"))
                    && holder->rowsAffected() == 1)
            << tiz::test::errorsOf(*holder).toStdString();
        std::thread sale([&] { sold = tillSale(); });
        const bool saleWaited = watch.waitsOnALock(selling);
        const bool countWaited = watch.releaseOnceWaiting(
            counting, [&] { stored = window->cmdUpdate_Click(); }, [&] { holding.rollback(); });
        sale.join();
        EXPECT_TRUE(saleWaited) << "the sale never reached the last numbers";
        EXPECT_TRUE(countWaited) << "the count never waited";
    } else {
        sold = tillSale();
        stored = window->cmdUpdate_Click();
    }
    ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*till).toStdString();
    ASSERT_TRUE(stored) << responder.lastPrompt().toStdString();
    const QString asked = responder.messages().isEmpty() ? QString() : responder.messages().front().prompt;
    EXPECT_TRUE(asked.contains(QStringLiteral("Saw: 18 on hand now (20 when the count was opened); the count of 25 "
                                              "makes a difference of 7.")))
        << "the count was told: " << asked.toStdString();
    EXPECT_EQ(differences(window->pbReceiverNomer), QStringList { QStringLiteral("Saw|7") });
    EXPECT_DOUBLE_EQ(stockOnHand(saw), 25);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE ProductKey = ? AND Quantity = 2"),
                    { Value(static_cast<long long>(saw)) }),
              1);
}

}  // namespace
