// A count over more items than the first screen holds: the first rows come
// at once, the rest after them, and what is listed, totalled and saved is
// the same as when every row came together.
#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <map>

using tiz::Value;
using tiz::documents::frmAdjust;

namespace {

class AdjustmentPagesDbTest : public tiz::test::AdjustmentFixture
{
protected:
    // Two and a bit screens of items. Every three share a name, so names
    // repeat across the first screen's end; every other item is in
    // department "Tools".
    static constexpr int kItems = 2 * frmAdjust::kFirstScreenRows + 50;

    void SetUp() override
    {
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("BEGIN"));
        for (int i = 0; i < kItems; ++i)
            addItem(QStringLiteral("Item %1").arg(i / 3, 3, 10, QLatin1Char('0')), 1 + i % 4,
                    i % 2 == 0 ? QStringLiteral("Tools") : QString());
        run(QStringLiteral("COMMIT"));
        // Each item's received and sold quantities follow from its key.
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Warehouse, "
                           "Status, Transfer) SELECT 'R1', ProductKey, ProductKey % 7 + 1, 1, ProductKey % 3 + 1, 0, 0 "
                           "FROM Product"));
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Warehouse, Status) "
                           "SELECT 'I1', 1, ProductKey, ProductKey % 4, ProductKey % 2 + 1, 0 FROM Product"));
    }

    struct Listed
    {
        QString name;
        double onHand;
    };

    // The items in name, then key order with their stock at `location`
    // (0: everywhere), worked out from the rows' rule, not read back.
    std::vector<std::pair<std::int64_t, Listed>> expected(int location, bool toolsOnly)
    {
        std::vector<std::pair<std::int64_t, Listed>> items;
        tiz::db::Statement rows = db().prepare(
            QStringLiteral("SELECT ProductKey, FullName, KeyCode FROM Product ORDER BY FullName, ProductKey"));
        EXPECT_TRUE(rows.exec({}));
        while (rows.next()) {
            if (toolsOnly && rows.value(2).toText() != QLatin1String("Tools"))
                continue;
            const std::int64_t key = rows.value(0).toInteger();
            const double in = location == 0 || key % 3 + 1 == location ? double(key % 7 + 1) : 0;
            const double out = location == 0 || key % 2 + 1 == location ? double(key % 4) : 0;
            items.push_back({ key, { rows.value(1).toText(), in - out } });
        }
        return items;
    }

    // Lets the window read the rest of its rows as it does while shown.
    static bool readInBackground(frmAdjust &window)
    {
        QElapsedTimer waited;
        waited.start();
        while (window.rsD.hasUnreadRows() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        return !window.rsD.hasUnreadRows();
    }

    static void expectListed(const frmAdjust &window, const std::vector<std::pair<std::int64_t, Listed>> &items)
    {
        const tiz::db::Recordset &rows = window.rsD;
        ASSERT_EQ(rows.recordCount(), int(items.size()));
        const int key = rows.fieldIndex(QStringLiteral("ProductKey")), name = rows.fieldIndex(QStringLiteral("FullName"));
        const int onHand = rows.fieldIndex(QStringLiteral("On_Hand"));
        for (int row = 0; row < rows.recordCount(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rows.valueAt(row, key).toInteger(), items[size_t(row)].first);
            EXPECT_EQ(rows.valueAt(row, name).toText(), items[size_t(row)].second.name);
            EXPECT_EQ(rows.valueAt(row, onHand).toDouble(), items[size_t(row)].second.onHand);
        }
    }
};

// Every choice of location and department: the first screen comes first,
// then every item once, in order, with its own figure.
TEST_F(AdjustmentPagesDbTest, EveryItemIsListedOnceWithItsFigure)
{
    auto window = open();
    EXPECT_EQ(window->rsD.rowsRead(), frmAdjust::kFirstScreenRows);
    EXPECT_TRUE(window->rsD.hasUnreadRows());
    struct Case
    {
        int location;
        bool tools;
    };
    const Case cases[] = { { 0, false }, { 2, false }, { 3, true }, { 0, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location * 10 + c.tools);
        if (c.location > 0)
            choose(*window, window->cmbWarehouse, c.location);
        else
            window->cmbWarehouse->setCurrentIndex(0), window->cmbWarehouse_Click();
        chooseText(*window, window->cmbDepartment, c.tools ? QStringLiteral("Tools") : QString());
        ASSERT_TRUE(readInBackground(*window));
        expectListed(*window, expected(c.location, c.tools));
    }
}

// Counts the items already hold (their Adjust text) past the first screen
// enter the value once the rows are in, without the adjustment counting as
// changed, and are saved with those typed on the first screen.
TEST_F(AdjustmentPagesDbTest, CountsPastTheFirstScreenAreValuedAndSaved)
{
    const auto items = expected(0, false);
    const std::int64_t late = items[size_t(kItems - 5)].first, first = items[3].first;
    run(QStringLiteral("UPDATE Product SET Adjust = '20' WHERE ProductKey = ?"), { Value(static_cast<long long>(late)) });
    const double lateCost = scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"),
                                   { Value(static_cast<long long>(late)) }).toDouble();
    const double lateDifference = 20 - items[size_t(kItems - 5)].second.onHand;
    auto window = open();
    ASSERT_TRUE(readInBackground(*window));
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), lateDifference * lateCost);
    EXPECT_FALSE(window->cmdUpdate->isEnabled());
    // A count typed on the first screen adds to it.
    const int firstRow = 3;
    tiz::grid::RecordsetModel *model = window->grid()->recordsetModel();
    ASSERT_TRUE(model->setData(model->index(firstRow, model->columnOf(QStringLiteral("NewQuantity"))),
                               QStringLiteral("100"), Qt::EditRole));
    const double firstCost = scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"),
                                    { Value(static_cast<long long>(first)) }).toDouble();
    const double firstDifference = 100 - items[3].second.onHand;
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(),
                     lateDifference * lateCost + firstDifference * firstCost);
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    std::map<std::int64_t, double> stored;
    for (const QString &row : storedRows(window->pbReceiverNomer))
        stored[row.section(QLatin1Char('|'), 15, 15).toLongLong()] = row.section(QLatin1Char('|'), 1, 1).toDouble();
    EXPECT_EQ(stored, (std::map<std::int64_t, double> { { first, firstDifference }, { late, lateDifference } }));
}

// A save right after the window opens reads the rows still to come first:
// nothing typed or held past the first screen is lost. A stored adjustment
// with rows on every screen opens with them all and, saved again, keeps them.
TEST_F(AdjustmentPagesDbTest, ASaveBeforeTheRestIsReadKeepsEveryRow)
{
    const auto items = expected(0, false);
    run(QStringLiteral("UPDATE Product SET Adjust = '50' WHERE ProductKey IN (?, ?)"),
        { Value(static_cast<long long>(items[10].first)), Value(static_cast<long long>(items[kItems - 1].first)) });
    auto window = open();
    ASSERT_TRUE(window->rsD.hasUnreadRows());
    window->SetChanged(true);
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QString number = window->pbReceiverNomer;
    const QStringList saved = storedRows(number);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].section(QLatin1Char('|'), 15, 15).toLongLong(), items[10].first);
    EXPECT_EQ(saved[1].section(QLatin1Char('|'), 15, 15).toLongLong(), items[kItems - 1].first);

    auto stored = open(window->pbReceiverKey);
    EXPECT_EQ(stored->rsD.rowsRead(), frmAdjust::kFirstScreenRows);
    ASSERT_TRUE(readInBackground(*stored));
    EXPECT_EQ(stored->rsD.recordCount(), kItems);
    EXPECT_FALSE(stored->cmdUpdate->isEnabled());
    EXPECT_DOUBLE_EQ(stored->header(QStringLiteral("Total")).toDouble(),
                     scalar(QStringLiteral("SELECT SUM(Extention) FROM ReceiverDetail WHERE ReceiverNomer = ?"),
                            { number }).toDouble());
    auto again = open(window->pbReceiverKey);
    again->txtFields[21]->setText(QStringLiteral("recounted"));
    again->SetChanged(true);
    ASSERT_TRUE(again->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedRows(number), saved);
}

// The rows after the first screen cannot be read (their table is gone
// when the window asks for them): the window says so and the adjustment,
// which would be stored without the missing items, is not saved.
TEST_F(AdjustmentPagesDbTest, RowsThatCannotBeReadLeaveTheAdjustmentUnsaved)
{
    auto other = database.openAnother();
    ASSERT_TRUE(other);
    auto window = open(-1, other.get());
    ASSERT_TRUE(window->rsD.hasUnreadRows());
    run(QStringLiteral("ALTER TABLE InvoiceDetail RENAME TO InvoiceDetailAway"));
    const int before = int(responder.messages().size());
    readInBackground(*window);
    ASSERT_EQ(int(responder.messages().size()), before + 1);
    EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("Not every item could be read: ")))
        << responder.lastPrompt().toStdString();
    window->SetChanged(true);
    EXPECT_FALSE(window->cmdUpdate_Click());
    run(QStringLiteral("ALTER TABLE InvoiceDetailAway RENAME TO InvoiceDetail"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Receiver")).toInteger(), 0);
}

// Save pressed before the rest of the rows was read, while the rest cannot
// be read: the save reads them first, says so and stores nothing, though
// the first screen alone holds a count to store.
TEST_F(AdjustmentPagesDbTest, ASaveBeforeAnUnreadableRestIsRefused)
{
    const auto items = expected(0, false);
    run(QStringLiteral("UPDATE Product SET Adjust = '50' WHERE ProductKey = ?"),
        { Value(static_cast<long long>(items[10].first)) });
    auto other = database.openAnother();
    ASSERT_TRUE(other);
    auto window = open(-1, other.get());
    ASSERT_TRUE(window->rsD.hasUnreadRows());
    ASSERT_FALSE(window->loadFailed());
    run(QStringLiteral("ALTER TABLE InvoiceDetail RENAME TO InvoiceDetailAway"));
    window->SetChanged(true);
    const int before = int(responder.messages().size());
    EXPECT_FALSE(window->cmdUpdate_Click());
    ASSERT_GT(int(responder.messages().size()), before);
    EXPECT_TRUE(responder.messages()[before].prompt.startsWith(QStringLiteral("Not every item could be read: ")))
        << responder.messages()[before].prompt.toStdString();
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    run(QStringLiteral("ALTER TABLE InvoiceDetailAway RENAME TO InvoiceDetail"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Receiver")).toInteger(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ReceiverDetail WHERE ReceiverNomer <> 'R1'")).toInteger(), 0);
}

}  // namespace
