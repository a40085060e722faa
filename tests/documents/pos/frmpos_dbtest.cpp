#include "posfixture.h"

#include "documents/pos/positemlist.h"
#include "platform/db/recordset.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QLabel>
#include <QThread>
#include <QListWidget>

namespace tiz::test {
namespace {

using documents::PosReceipt;

class FrmPosTest : public PosFixture
{
};

TEST_F(FrmPosTest, AddingMergesPerItemAndSubtractingMayGoBelowZero)
{
    const std::int64_t bread = addItem(QStringLiteral("100"), QStringLiteral("Bread"), 2.50);
    const std::int64_t milk = addItem(QStringLiteral("200"), QStringLiteral("Milk"), 1.20, false);
    auto screen = open();
    screen->AddItem(0, std::int32_t(bread));
    screen->AddItem(0, std::int32_t(bread));
    screen->AddItem(-1, std::int32_t(milk));
    db::Recordset &lines = screen->receipt().rows();
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.valueAt(0, PosReceipt::ProductKey).toInteger(), bread);
    EXPECT_EQ(lines.valueAt(0, PosReceipt::Quantity).toDouble(), 2);
    EXPECT_EQ(lines.valueAt(0, PosReceipt::ProductCode).toText(), QStringLiteral("Bread"));
    EXPECT_EQ(lines.valueAt(0, PosReceipt::Description).toText(), QStringLiteral("Bread to sell"));
    EXPECT_EQ(lines.valueAt(0, PosReceipt::Taxable).toText(), QStringLiteral("Y"));
    EXPECT_EQ(lines.valueAt(0, PosReceipt::Extention).toDouble(), 5.0);
    EXPECT_EQ(lines.valueAt(1, PosReceipt::Quantity).toDouble(), -1);
    EXPECT_EQ(lines.valueAt(1, PosReceipt::Taxable).toText(), QStringLiteral("N"));
    screen->AddItem(1, std::int32_t(milk));
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.valueAt(1, PosReceipt::Quantity).toDouble(), 0);
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("5.00"));
}

TEST_F(FrmPosTest, AMergedLineTakesTheLatestPrice)
{
    ASSERT_TRUE(db().isOpen());
    PosReceipt receipt;
    ASSERT_TRUE(receipt.open(db()));
    documents::PosItem item { 7, QStringLiteral("Tea"), QStringLiteral("Green"), 3.00, 2, QStringLiteral("Y"), QString() };
    receipt.add(item, 1);
    item.price = 3.50;
    receipt.add(item, 1);
    ASSERT_EQ(receipt.rows().recordCount(), 1);
    EXPECT_EQ(receipt.rows().valueAt(0, PosReceipt::Quantity).toDouble(), 2);
    EXPECT_EQ(receipt.rows().valueAt(0, PosReceipt::UnitPrice).toDouble(), 3.50);
    EXPECT_EQ(receipt.rows().valueAt(0, PosReceipt::Extention).toDouble(), 7.00);
}

TEST_F(FrmPosTest, LookingUpACodeStartsAtTheCurrentItem)
{
    const std::int64_t first = addItem(QStringLiteral("555"), QStringLiteral("Apple"), 1);
    addItem(QStringLiteral("777"), QStringLiteral("Banana"), 1);
    const std::int64_t second = addItem(QStringLiteral("555"), QStringLiteral("Cherry"), 1);
    auto screen = open();
    std::int32_t key = -1;
    QString description;
    EXPECT_EQ(screen->GetItem(QStringLiteral("  555 "), key, description), QStringLiteral("Apple"));
    EXPECT_EQ(key, first);
    EXPECT_EQ(description, QStringLiteral("Apple to sell"));
    ASSERT_TRUE(screen->items().findKey(std::int32_t(second)));
    EXPECT_EQ(screen->GetItem(QStringLiteral("555"), key, description), QStringLiteral("Cherry"));
    EXPECT_EQ(key, second);
    // The found item is current: an add without a key adds it.
    screen->AddItem(0, 0);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, PosReceipt::ProductKey).toInteger(), second);
    EXPECT_EQ(screen->GetItem(QStringLiteral("999"), key, description), QString());
    EXPECT_EQ(key, 0);
    EXPECT_EQ(description, QString());
}

// The first screen is read apart from the rest of a long list: a code past it
// is found by its own query while the rest has not come (a scan never waits
// for the list), the item found is the one an add takes, and once the rest
// has come it is the list's current row; every item is listed once, in order.
TEST_F(FrmPosTest, ACodePastTheFirstScreenIsFoundAndNoItemIsListedTwice)
{
    const int count = documents::PosItemList::kFirstRows + 50;
    std::int64_t last = 0;
    for (int i = 1; i <= count; ++i)
        last = addItem(QStringLiteral("C%1").arg(i), QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), 1);
    auto screen = open();
    std::int32_t key = -1;
    QString description;
    EXPECT_EQ(screen->GetItem(QStringLiteral("C%1").arg(count), key, description),
              QStringLiteral("Item %1").arg(count, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(key, last);
    EXPECT_EQ(description, QStringLiteral("Item %1 to sell").arg(count, 4, 10, QLatin1Char('0')));
    db::Recordset &rows = screen->items().rows();
    EXPECT_TRUE(rows.hasUnreadRows());
    EXPECT_EQ(rows.rowsRead(), documents::PosItemList::kFirstRows);
    screen->AddItem(2, 0);
    ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, PosReceipt::ProductKey).toInteger(), last);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, PosReceipt::Quantity).toDouble(), 2);
    // A code the database finds only without regard to case is not the
    // scanned one, as in the list itself.
    EXPECT_EQ(screen->GetItem(QStringLiteral("c%1").arg(count), key, description), QString());
    EXPECT_EQ(key, 0);
    while (rows.hasUnreadRows())
        ASSERT_TRUE(rows.readMore(1000));
    ASSERT_EQ(rows.recordCount(), count);
    for (int row = 0; row < count; ++row)
        EXPECT_EQ(rows.valueAt(row, 2).toText(), QStringLiteral("Item %1").arg(row + 1, 4, 10, QLatin1Char('0')));
}

// The list fills in the background: the item a scan found before its row
// came becomes the current row once the rows are read; moving in the list
// makes the row's item the current one again.
TEST_F(FrmPosTest, TheItemAScanFoundBecomesTheCurrentRowWhenTheListIsRead)
{
    const int count = documents::PosItemList::kFirstRows + 20;
    std::int64_t last = 0;
    for (int i = 1; i <= count; ++i)
        last = addItem(QStringLiteral("C%1").arg(i), QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), 1);
    auto screen = open();
    std::int32_t key = 0;
    QString description;
    screen->GetItem(QStringLiteral("C%1").arg(count), key, description);
    ASSERT_EQ(key, last);
    // A generous bound that only keeps a fault from hanging the test.
    for (int pass = 0; screen->readingItems() && pass < 6000; ++pass) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_FALSE(screen->items().rows().hasUnreadRows());
    EXPECT_EQ(screen->items().rows().currentRow(), count - 1);
    EXPECT_EQ(screen->items().current().key, last);
    screen->GetItem(QStringLiteral("C%1").arg(count), key, description);
    ASSERT_TRUE(screen->items().rows().setCurrentRow(0));
    EXPECT_EQ(screen->items().current().fullName, QStringLiteral("Item 0001"));
}

// Two items share a code past the first screen: which is at or after the
// current row only the whole list tells, so the rest is read for it.
TEST_F(FrmPosTest, ASharedCodePastTheFirstScreenFindsTheOneAtOrAfterTheCurrentItem)
{
    const int count = documents::PosItemList::kFirstRows + 20;
    std::int64_t second = 0, first = 0;
    for (int i = 1; i <= count; ++i) {
        const bool shared = i == count - 10 || i == count;
        const std::int64_t key = addItem(shared ? QStringLiteral("SHARED") : QStringLiteral("C%1").arg(i),
                                         QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), 1);
        if (i == count - 10)
            first = key;
        if (i == count)
            second = key;
    }
    auto screen = open();
    std::int32_t key = 0;
    QString description;
    screen->GetItem(QStringLiteral("SHARED"), key, description);
    EXPECT_EQ(key, first);
    EXPECT_FALSE(screen->items().rows().hasUnreadRows());
    ASSERT_TRUE(screen->items().rows().setCurrentRow(count - 5));
    screen->GetItem(QStringLiteral("SHARED"), key, description);
    EXPECT_EQ(key, second);
}

TEST_F(FrmPosTest, AFilteredListFindsOnlyItsItems)
{
    addItem(QStringLiteral("1"), QStringLiteral("Soap"), 1, true, QStringLiteral("Home"));
    const std::int64_t pear = addItem(QStringLiteral("2"), QStringLiteral("Pear"), 1, false, QStringLiteral("Food"));
    documents::PosItemList items;
    lists::SqlCondition condition;
    condition.add(QStringLiteral("KeyCode = ?"), { QStringLiteral("Food") });
    ASSERT_TRUE(items.open(db(), condition)) << db().errors().value(0).description.toStdString();
    EXPECT_EQ(items.findCode(QStringLiteral("1")), documents::PosItemList::Lookup::NotFound);
    ASSERT_EQ(items.findCode(QStringLiteral("2")), documents::PosItemList::Lookup::Found);
    const documents::PosItem found = items.current();
    EXPECT_EQ(found.key, pear);
    EXPECT_EQ(found.taxable, QStringLiteral("N"));
    // Typed text stays a bound value.
    lists::SqlCondition hostile;
    hostile.add(QStringLiteral("KeyCode = ?"), { QStringLiteral("x' OR 1=1 --") });
    ASSERT_TRUE(items.open(db(), hostile));
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(FrmPosTest, DepartmentsPositionTheItemList)
{
    addItem(QStringLiteral("1"), QStringLiteral("Apple"), 1, true, QStringLiteral("Fruit"));
    const std::int64_t soap = addItem(QStringLiteral("2"), QStringLiteral("Soap"), 1, true, QStringLiteral("Home"));
    auto screen = open();
    ASSERT_EQ(screen->lstDepartmernt->count(), 2);
    const QList<QListWidgetItem *> home = screen->lstDepartmernt->findItems(QStringLiteral("Home"), Qt::MatchExactly);
    ASSERT_EQ(home.size(), 1);
    screen->lstDepartmernt->setCurrentItem(home.front());
    screen->positionOnDepartment();
    EXPECT_EQ(screen->items().current().key, soap);
}

// A department picked while the rest of a long list is still coming: its
// first item is asked of the database (the list is not read to its end for
// it) and is the one an add takes; an item of the department already
// current stays; a department told apart from another only by case is
// found as it stands, which only the whole list tells.
TEST_F(FrmPosTest, ADepartmentPastTheFirstScreenIsAskedForWithoutReadingTheList)
{
    const int count = documents::PosItemList::kFirstRows + 30;
    std::int64_t firstTool = 0, lastTool = 0;
    for (int i = 1; i <= count; ++i) {
        const bool tool = i > count - 20;
        const std::int64_t key = addItem(QStringLiteral("C%1").arg(i), QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')),
                                         1, true, tool ? QStringLiteral("Tools") : QStringLiteral("Food"));
        if (tool && firstTool == 0)
            firstTool = key;
        if (tool)
            lastTool = key;
    }
    auto screen = open();
    db::Recordset &rows = screen->items().rows();
    const auto pick = [&screen](const QString &department) {
        const QList<QListWidgetItem *> found = screen->lstDepartmernt->findItems(department, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << department.toStdString();
        screen->lstDepartmernt->setCurrentItem(found.front());
        screen->positionOnDepartment();
    };
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Tools")));
    EXPECT_EQ(screen->items().current().key, firstTool);
    EXPECT_TRUE(rows.hasUnreadRows());
    EXPECT_EQ(rows.rowsRead(), documents::PosItemList::kFirstRows);
    screen->AddItem(1, 0);
    ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, PosReceipt::ProductKey).toInteger(), firstTool);

    // Back to the first screen's department: its row there.
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Food")));
    EXPECT_EQ(rows.currentRow(), 0);
    EXPECT_TRUE(rows.hasUnreadRows());
    // On an item of the department already (its row read): it stays.
    ASSERT_TRUE(rows.setCurrentRow(5));
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Food")));
    EXPECT_EQ(rows.currentRow(), 5);
    EXPECT_TRUE(rows.hasUnreadRows());

    // No item in it: nothing moves.
    EXPECT_EQ(screen->items().findDepartment(QStringLiteral("Garden")), documents::PosItemList::Lookup::NotFound);
    EXPECT_EQ(rows.currentRow(), 5);

    // "tools" and "Tools" are one to the database, and its first item of
    // them is a "Tools" one; the list tells them apart.
    const std::int64_t soap = addItem(QStringLiteral("S1"), QStringLiteral("Soap"), 1, true, QStringLiteral("tools"));
    screen = open();
    documents::PosItemList &items = screen->items();
    ASSERT_TRUE(items.rows().hasUnreadRows());
    EXPECT_EQ(items.findDepartment(QStringLiteral("tools")), documents::PosItemList::Lookup::Found);
    EXPECT_EQ(items.current().key, soap);
    EXPECT_FALSE(items.rows().hasUnreadRows());
    EXPECT_EQ(items.findDepartment(QStringLiteral("Tools")), documents::PosItemList::Lookup::Found);
    EXPECT_EQ(items.current().key, firstTool);
    EXPECT_NE(firstTool, lastTool);
}

// A clerk whose role may hold one server session only: the register's item
// list cannot be read in a session apart, so it is read on in the clerk's
// own; an item and a department past the first screen are found while the
// list is still coming and once it is read, and the list is whole.
TEST_F(FrmPosTest, ARegisterOnASingleSessionRoleFindsEveryItem)
{
    if (!onPostgres())
        GTEST_SKIP() << "a file has one session";
    const int count = documents::PosItemList::kFirstRows + 50;
    std::int64_t last = 0;
    for (int i = 1; i <= count; ++i)
        last = addItem(QStringLiteral("C%1").arg(i), QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), 1, true,
                       i > count - 10 ? QStringLiteral("Toys") : QStringLiteral("Food"));
    const QString role = QStringLiteral("tiz_register_%1").arg(QCoreApplication::applicationPid());
    run(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'one-session' CONNECTION LIMIT 1").arg(role));
    const auto dropRole = qScopeGuard([&] {
        db().execute(QStringLiteral("DROP OWNED BY %1").arg(role));
        db().execute(QStringLiteral("DROP ROLE %1").arg(role));
    });
    run(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    run(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
    db::ConnectionParameters parameters = database.parameters();
    parameters.user = role;
    parameters.password = QStringLiteral("one-session");
    {
        db::Connection clerk;
        ASSERT_TRUE(clerk.open(parameters)) << errorsOf(clerk).toStdString();
        auto screen = open(&clerk);
        db::Recordset &rows = screen->items().rows();
        std::int32_t key = 0;
        QString description;
        EXPECT_EQ(screen->GetItem(QStringLiteral("C%1").arg(count), key, description),
                  QStringLiteral("Item %1").arg(count, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(key, last);
        EXPECT_EQ(screen->items().findDepartment(QStringLiteral("Toys")), documents::PosItemList::Lookup::Found);
        EXPECT_EQ(screen->items().current().fullName, QStringLiteral("Item %1").arg(count - 9, 4, 10, QLatin1Char('0')));
        // A generous bound that only keeps a fault from hanging the test.
        for (int pass = 0; screen->readingItems() && pass < 6000; ++pass) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        EXPECT_FALSE(rows.hasUnreadRows());
        EXPECT_FALSE(rows.readFailed()) << rows.errors().value(0).description.toStdString();
        EXPECT_EQ(rows.recordCount(), count);
        EXPECT_EQ(screen->GetItem(QStringLiteral("C%1").arg(count - 1), key, description),
                  QStringLiteral("Item %1").arg(count - 1, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(rows.setCurrentRow(0));
        EXPECT_EQ(screen->items().findDepartment(QStringLiteral("Toys")), documents::PosItemList::Lookup::Found);
        EXPECT_EQ(rows.currentRow(), count - 10);
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
}

TEST_F(FrmPosTest, OptionsDecideTheTotalsAndAStoredNonNumberReadsAsZero)
{
    options({ { "Discount", QStringLiteral("10") }, { "Tax", QStringLiteral("8") },
              { "AmountDiscount", QStringLiteral("abc") }, { "ShowDiscount", QStringLiteral("1") },
              { "ShowTax", QStringLiteral("1") } });
    const std::int64_t item = addItem(QStringLiteral("9"), QStringLiteral("Lamp"), 100);
    auto screen = open();
    screen->AddItem(1, std::int32_t(item));
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("100.00"));
    EXPECT_EQ(screen->lblDiscount->text(), QStringLiteral("-10.00"));
    EXPECT_EQ(screen->lblTax->text(), QStringLiteral("7.20"));
    EXPECT_NEAR(screen->totals().total, 97.20, 1e-9);
}

}  // namespace
}  // namespace tiz::test
