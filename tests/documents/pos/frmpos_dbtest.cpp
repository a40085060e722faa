#include "posfixture.h"

#include "documents/pos/frmenteritem.h"
#include "documents/pos/positemlist.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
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
protected:
    // A server role that may hold one session only, dropped with the test.
    class SingleSessionRole
    {
    public:
        explicit SingleSessionRole(FrmPosTest &test)
            : m_test(test), m_name(QStringLiteral("tiz_register_%1").arg(QCoreApplication::applicationPid()))
        {
            m_test.run(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'one-session' CONNECTION LIMIT 1").arg(m_name));
            m_test.run(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(m_name));
            m_test.run(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(m_name));
        }
        ~SingleSessionRole()
        {
            m_test.db().execute(QStringLiteral("DROP OWNED BY %1").arg(m_name));
            m_test.db().execute(QStringLiteral("DROP ROLE %1").arg(m_name));
        }
        SingleSessionRole(const SingleSessionRole &) = delete;
        SingleSessionRole &operator=(const SingleSessionRole &) = delete;
        db::ConnectionParameters parameters() const
        {
            db::ConnectionParameters parameters = m_test.database.parameters();
            parameters.user = m_name;
            parameters.password = QStringLiteral("one-session");
            return parameters;
        }

    private:
        FrmPosTest &m_test;
        QString m_name;
    };

    // `count` items "C1", "C2" … named "Item 00001" … in the list's order,
    // added on the server in one statement.
    void addManyItems(int count)
    {
        run(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, SalesPrice, TaxInv,"
                           " KeyCode, ProdType) SELECT 'C' || g, 'Item ' || lpad(g::text, 5, '0'),"
                           " 'Item ' || lpad(g::text, 5, '0'), 'Item ' || lpad(g::text, 5, '0') || ' to sell', 1, 1,"
                           " 'Food', 2 FROM generate_series(1, ?) AS g"),
            { count });
    }
    static QString itemName(int number) { return QStringLiteral("Item %1").arg(number, 5, 10, QLatin1Char('0')); }

    // The server ends the clerk's session from outside, as a restart or a
    // dropped network does.
    void endSessionOf(db::Connection &clerk)
    {
        const Value pid = clerk.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_FALSE(pid.isEmptyOrNull()) << errorsOf(clerk).toStdString();
        ASSERT_TRUE(scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), { pid }).toBool()) << errorsOf(db()).toStdString();
        for (int tries = 0; tries < 500; ++tries) {
            if (scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), { pid }).toInteger() == 0)
                return;
            QThread::msleep(10);
        }
        FAIL() << "the session was not ended";
    }
    // Lets the list read on until it stops.
    static void letTheListRead(documents::frmPOS &screen)
    {
        // A generous bound that only keeps a fault from hanging the test.
        for (int pass = 0; screen.readingItems() && pass < 30000; ++pass) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }
    // More than the rows the first screen and one fetch of a server's
    // cursor hold, so that rows are still on the server when the session ends.
    static constexpr int kRowsPastAFetch = documents::PosItemList::kFirstRows + 10000 + 300;

    // The register of kRowsPastAFetch items on `clerk` (opened for `role`),
    // the rest of its list under way in the clerk's session: its cursor on
    // the server still holds rows.
    void openReadingOn(db::Connection &clerk, const SingleSessionRole &role, std::unique_ptr<documents::frmPOS> &screen)
    {
        addManyItems(kRowsPastAFetch);
        ASSERT_TRUE(clerk.open(role.parameters())) << errorsOf(clerk).toStdString();
        screen = open(&clerk);
        db::Recordset &rows = screen->items().rows();
        ASSERT_TRUE(rows.readMore(100)) << rows.errors().value(0).description.toStdString();
        ASSERT_TRUE(rows.hasUnreadRows());
    }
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

// Two items share a code past the first screen: the lookup of the code
// tells which is at or after the current row (one not read yet comes after
// every row read), without reading the rest.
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
    // Told by the lookup: the rest of the list is not read for it.
    EXPECT_TRUE(screen->items().rows().hasUnreadRows());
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
    SingleSessionRole role(*this);
    {
        db::Connection clerk;
        ASSERT_TRUE(clerk.open(role.parameters())) << errorsOf(clerk).toStdString();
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

// The clerk's only session ends while the register's list reads on in it:
// the connection is opened again and the rest of the list is read in the new
// session, every item once and in order, without a word to the cashier.
TEST_F(FrmPosTest, ARegisterWhoseOnlySessionEndsReadsTheRestOfItsListInTheNewOne)
{
    if (!onPostgres())
        GTEST_SKIP() << "a file has no session to lose";
    const int count = kRowsPastAFetch;
    SingleSessionRole role(*this);
    db::Connection clerk;
    std::unique_ptr<documents::frmPOS> screen;
    ASSERT_NO_FATAL_FAILURE(openReadingOn(clerk, role, screen));
    db::Recordset &rows = screen->items().rows();
    ASSERT_NO_FATAL_FAILURE(endSessionOf(clerk));

    letTheListRead(*screen);
    EXPECT_FALSE(rows.hasUnreadRows());
    EXPECT_FALSE(rows.readFailed()) << rows.errors().value(0).description.toStdString();
    ASSERT_EQ(rows.recordCount(), count);
    int outOfPlace = 0;
    for (int row = 0; row < count; ++row)
        outOfPlace += rows.valueAt(row, 2).toText() != itemName(row + 1);
    EXPECT_EQ(outOfPlace, 0);
    EXPECT_EQ(screen->DataGrid1->model()->rowCount(), count);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    std::int32_t key = 0;
    QString description;
    EXPECT_EQ(screen->GetItem(QStringLiteral("C%1").arg(count), key, description), itemName(count));
    EXPECT_EQ(rows.currentRow(), count - 1);
}

// The clerk's only session ends while the server lets nobody in: the rest
// of the list cannot be read, and the register says so. The rows it holds
// are not the whole list: once the server is back, a code past them is
// asked of the database and found.
TEST_F(FrmPosTest, ACodePastAListThatCouldNotBeReadWholeIsFoundOnceTheServerIsBack)
{
    if (!onPostgres())
        GTEST_SKIP() << "a file has no session to lose";
    const int count = kRowsPastAFetch;
    SingleSessionRole role(*this);
    db::Connection clerk;
    std::unique_ptr<documents::frmPOS> screen;
    ASSERT_NO_FATAL_FAILURE(openReadingOn(clerk, role, screen));
    db::Recordset &rows = screen->items().rows();

    db::Connection maintenance;
    ASSERT_TRUE(maintenance.open(database.maintenanceParameters())) << errorsOf(maintenance).toStdString();
    const QString name = db().dialect().quoteIdentifier(database.parameters().database);
    const auto allow = [&](bool allowed) {
        return maintenance.execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                       .arg(name, allowed ? QStringLiteral("true") : QStringLiteral("false")));
    };
    ASSERT_TRUE(allow(false)) << errorsOf(maintenance).toStdString();
    auto allowAgain = qScopeGuard([&] { allow(true); });
    ASSERT_NO_FATAL_FAILURE(endSessionOf(clerk));
    responder.setDefaultMessageAnswer(ui::vbOK);
    letTheListRead(*screen);
    ASSERT_TRUE(rows.readFailed());
    ASSERT_LT(rows.recordCount(), count);
    ASSERT_FALSE(responder.messages().isEmpty());
    EXPECT_TRUE(responder.lastPrompt().startsWith(QLatin1String("Not every item could be read: ")))
        << responder.lastPrompt().toStdString();

    ASSERT_TRUE(allow(true)) << errorsOf(maintenance).toStdString();
    allowAgain.dismiss();
    documents::frmEnterItem entry(*screen);
    entry.Form_Load();
    entry.txtCod->setText(QStringLiteral("C%1").arg(count));
    entry.txtCod_LostFocus();
    EXPECT_EQ(entry.lblFullName->text(), itemName(count));
    EXPECT_TRUE(entry.cmdOK->isEnabled());
}

TEST_F(FrmPosTest, OptionsDecideTheTotalsAndAStoredNonNumberReadsAsZero)
{
    options({ { "Discount", QStringLiteral("10") }, { "Tax", QStringLiteral("8") },
              { "AmountDiscount", QStringLiteral("abc") }, { "ShowDiscount", QStringLiteral("1") },
              { "ShowTax", QStringLiteral("1") } });
    const std::int64_t item = addItem(QStringLiteral("9"), QStringLiteral("Lamp"), 100);
    auto screen = open();
    screen->AddItem(1, std::int32_t(item));
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("97.20"));
    EXPECT_EQ(screen->lblDiscount->text(), QStringLiteral("-10.00"));
    EXPECT_EQ(screen->lblTax->text(), QStringLiteral("7.20"));
    EXPECT_NEAR(screen->totals().total, 97.20, 1e-9);
}

}  // namespace
}  // namespace tiz::test
