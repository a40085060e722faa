// A list of more rows than a screen holds shows its first rows at once and
// reads the rest while it waits for the user; the rows, their order, sorting
// and finding are those of the whole list.

#include "core/windows/dialogs/find.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/frame/listframe.h"
#include "lists/masterdata/customerlist1.h"
#include "listsdatabase.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/balancewatch.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>

using namespace tiz;

namespace {

class ListPagesDb : public tiz::test::ListsDatabaseTest
{
protected:
    static constexpr int kCustomers = 3 * lists::ListFrame::kFirstScreenRows + 17;

    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        // Names in another order than the keys, so that sorting shows.
        ASSERT_TRUE(db().beginTransaction());
        for (int i = 0; i < kCustomers; ++i) {
            const QString name = QStringLiteral("Customer %1").arg((i * 389) % kCustomers, 4, 10, QLatin1Char('0'));
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)",
                { Value(name), Value(name), Value(QStringLiteral("Company %1").arg(i)) });
        }
        ASSERT_TRUE(db().commitTransaction());
    }

    std::unique_ptr<CustomerList1> open()
    {
        auto list = std::make_unique<CustomerList1>();
        list->regim = QStringLiteral("Customer");
        list->setConnection(&db());
        list->setFilter(&filter);
        filter.pbFilterIni = false;
        EXPECT_TRUE(list->LoadList()) << db().errors().value(0).description.toStdString();
        return list;
    }

    // The names as the grid shows them, row by row.
    static QStringList shownNames(const CustomerList1 &list)
    {
        const grid::RecordsetModel *model = list.DataGrid1->recordsetModel();
        const int column = model->columnOf(QStringLiteral("FullName"));
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, column).data().toString();
        return names;
    }

    QStringList namesByQuery(const QString &orderBy)
    {
        QStringList names;
        db::Statement query = db().prepare(QStringLiteral("SELECT FullName FROM Customer ORDER BY ") + orderBy);
        EXPECT_TRUE(query.exec());
        while (query.next())
            names << query.value(0).toText();
        return names;
    }

    std::unique_ptr<CustomerList1> openItems()
    {
        auto list = std::make_unique<CustomerList1>();
        list->regim = QStringLiteral("Product");
        list->setConnection(&db());
        list->setFilter(&filter);
        EXPECT_TRUE(list->LoadList()) << db().errors().value(0).description.toStdString();
        return list;
    }

    // A document list of the kind; null when it could not be loaded.
    std::unique_ptr<InvoiceList1> openDocuments(const char *regim)
    {
        auto list = std::make_unique<InvoiceList1>();
        list->regim = QString::fromLatin1(regim);
        list->setConnection(&db());
        list->setFilter(&filter);
        filter.pbFilterIni = false;
        if (list->LoadList())
            return list;
        ADD_FAILURE() << db().errors().value(0).description.toStdString();
        return nullptr;
    }

    // Every row with every column as text, in the order given.
    static QStringList rowTexts(db::Recordset &rows)
    {
        QStringList texts;
        const int count = rows.recordCount();
        for (int row = 0; row < count; ++row) {
            QStringList values;
            for (int column = 0; column < rows.fieldCount(); ++column)
                values << (rows.valueAt(row, column).isNull() ? QStringLiteral("<null>")
                                                              : rows.valueAt(row, column).toText());
            texts << values.join(QLatin1Char('|'));
        }
        return texts;
    }

    QStringList stockRows(const QString &orderBy)
    {
        db::Recordset rows;
        EXPECT_TRUE(rows.open(db(), QStringLiteral("SELECT * FROM Stock ORDER BY ") + orderBy));
        return rowTexts(rows);
    }

    // A server may still be computing the rest: the list looks again a
    // moment later, so the wait is bounded by a clock, not by passes.
    static void waitForTheRest(const CustomerList1 &list)
    {
        QElapsedTimer waited;
        waited.start();
        while (list.rsList()->hasUnreadRows() && waited.elapsed() < 60000)
            QCoreApplication::processEvents();
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    Filter filter;
};

} // namespace

TEST_F(ListPagesDb, TheFirstScreenComesFirstAndTheRestWhileTheListWaits)
{
    auto list = open();
    QAbstractItemModelTester tester(
        list->DataGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list->DataGrid1->model()->rowCount(), lists::ListFrame::kFirstScreenRows);
    EXPECT_TRUE(list->rsList()->hasUnreadRows());
    EXPECT_EQ(list->rsList()->currentRow(), 0);
    waitForTheRest(*list);
    EXPECT_FALSE(list->rsList()->hasUnreadRows());
    EXPECT_EQ(shownNames(*list), namesByQuery(QStringLiteral("CustomerKey")));
    EXPECT_EQ(list->rsList()->currentRow(), 0);
}

// The item list reads its first screen through a query of its own that
// computes the stock of those items only; once every row is read they are
// the Stock view's, in the list's order, by key, by name or by a figure.
TEST_F(ListPagesDb, TheItemListGivesTheStockViewsRowsInEveryOrder)
{
    constexpr int kItems = 2 * lists::ListFrame::kFirstScreenRows + 31;
    ASSERT_TRUE(db().beginTransaction());
    for (int i = 0; i < kItems; ++i)
        run("INSERT INTO Product (FullName, KeyCode, NonStock, NonDepleting) VALUES (?, ?, 0, 0)",
            { Value(QStringLiteral("Item %1").arg((i * 389) % kItems, 4, 10, QLatin1Char('0'))),
                Value(QStringLiteral("Dept %1").arg(i % 3)) });
    // Received, sold and promised, each for some of the items.
    run("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Costs, Status, Transfer) "
        "SELECT ProductKey, ProductKey % 7 + 1, 2.5, 0, 0 FROM Product WHERE ProductKey % 3 = 0");
    run("INSERT INTO InvoiceDetail (ProductKey, Quantity, UnitPrice, InvKey, Status) "
        "SELECT ProductKey, ProductKey % 4 + 1, 3, 1, 0 FROM Product WHERE ProductKey % 2 = 0");
    run("INSERT INTO OrderDetail (ProductKey, Quantity, UnitPrice, Status) "
        "SELECT ProductKey, 5, 3, 0 FROM Product WHERE ProductKey % 5 = 0");
    ASSERT_TRUE(db().commitTransaction());

    auto list = openItems();
    EXPECT_EQ(list->DataGrid1->model()->rowCount(), lists::ListFrame::kFirstScreenRows);
    EXPECT_TRUE(list->rsList()->hasUnreadRows());
    waitForTheRest(*list);
    EXPECT_EQ(rowTexts(*list->rsList()), stockRows(QStringLiteral("CustomerKey")));

    const int nameColumn = list->rsList()->fieldIndex(QStringLiteral("FullName"));
    list->DataGrid1_HeadClick(nameColumn);
    EXPECT_TRUE(list->rsList()->hasUnreadRows());
    EXPECT_EQ(rowTexts(*list->rsList()), stockRows(QStringLiteral("FullName")));

    // By a figure: every item's figure first (ties in either order).
    list->DataGrid1_HeadClick(list->rsList()->fieldIndex(QStringLiteral("On_Hand")));
    QStringList shown = rowTexts(*list->rsList());
    QStringList expected = stockRows(QStringLiteral("On_Hand"));
    db::Recordset &rows = *list->rsList();
    for (int row = 1; row < rows.recordCount(); ++row)
        EXPECT_LE(rows.valueAt(row - 1, rows.fieldIndex(QStringLiteral("On_Hand"))).toDouble(),
            rows.valueAt(row, rows.fieldIndex(QStringLiteral("On_Hand"))).toDouble());
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(ListPagesDb, SortingAndFindingSeeEveryRow)
{
    auto list = open();
    const int nameColumn = list->rsList()->fieldIndex(QStringLiteral("FullName"));
    list->DataGrid1_HeadClick(nameColumn);
    EXPECT_EQ(list->rsList()->recordCount(), kCustomers);
    EXPECT_EQ(shownNames(*list), namesByQuery(QStringLiteral("FullName")));
    list->DataGrid1_HeadClick(nameColumn); // descending
    waitForTheRest(*list);
    EXPECT_EQ(shownNames(*list), namesByQuery(QStringLiteral("FullName DESC")));

    // A name far past the first screen, found before the rest was read (the
    // list opens in the order kept from the last click).
    auto fresh = open();
    ASSERT_TRUE(fresh->rsList()->hasUnreadRows());
    const QStringList kept = namesByQuery(QStringLiteral("FullName DESC"));
    const int target = kCustomers - 3;
    answers.answerModal([name = kept.at(target)](QDialog &dialog) {
        auto &f = static_cast<Find &>(dialog);
        f.txtFind->setText(name);
        f.cmdFind->click();
        return int(QDialog::Accepted);
    });
    fresh->cmdFind_Click();
    EXPECT_EQ(fresh->rsList()->currentRow(), target);
    EXPECT_EQ(fresh->DataGrid1->model()->rowCount(), kCustomers);
}

// The document lists that read a view show their first screen from the
// view's query with a LIMIT (the sales orders, in an order of their own
// columns, from the orders chosen first and their sums taken for those);
// once every row is read they are the view's rows in the list's order.
TEST_F(ListPagesDb, TheDocumentListsReadingViewsGiveTheViewsRowsInEveryOrder)
{
    constexpr int kDocuments = 2 * lists::ListFrame::kFirstScreenRows + 31;
    // The test's own documents, with the balances they are given.
    std::optional<tiz::test::FixtureWrites> fixture;
    fixture.emplace();
    ASSERT_TRUE(db().beginTransaction());
    for (int i = 0; i < kDocuments; ++i) {
        // Dates and totals repeat, so that ties fall across the first screen's end.
        const Value day(QDateTime(QDate(2024, 1, 1 + i % 9), QTime(0, 0)));
        run("INSERT INTO SOrder (InvNomer, Customer, Date, Total, KeyCode, Status) VALUES (?, ?, ?, ?, ?, ?)",
            { Value(QStringLiteral("SO%1").arg((i * 389) % kDocuments)), Value(1 + i % 5), day, Value(10.0 * (i % 13)),
                Value(QStringLiteral("K%1").arg(i % 4)), Value(i % 3) });
        run("INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor, Date, Total, Status) VALUES (?, ?, 0, ?, ?, 0)",
            { Value(QStringLiteral("R%1").arg(i)), Value(i % 10 == 0 ? 4 : 0), day, Value(5.5 * (i % 7)) });
    }
    // Invoiced and paid, each for some of the orders, in several parts.
    run("INSERT INTO Invoice (InvNomer, OrdKey, Total, Status, TxnType) "
        "SELECT 'I' || InvNomer, InvKey, InvKey % 11 + 0.25, InvKey % 2, 0 FROM SOrder WHERE InvKey % 3 = 0");
    run("INSERT INTO Invoice (InvNomer, OrdKey, Total, Status, TxnType) "
        "SELECT 'J' || InvNomer, InvKey, 4, 0, 0 FROM SOrder WHERE InvKey % 6 = 0");
    run("INSERT INTO PaymentDetail (Payment, InvKey, PaidAmount, Status) "
        "SELECT 'Order', InvKey, InvKey % 5 + 1.5, 0 FROM SOrder WHERE InvKey % 4 = 0");
    ASSERT_TRUE(db().commitTransaction());
    fixture.reset();

    struct Case
    {
        const char *regim;
        const char *view;
        const char *sortColumns[4];
    };
    const Case cases[] = {
        { "Order", "SELECT * FROM OrderSale0", { "Date", "Total", "FullName", "Shipped" } },
        { "Receiver", "SELECT * FROM ReceivPay1 WHERE TxnType <> 4", { "Date", "Total", "FullName", "KeyCode" } },
    };
    for (const Case &kind : cases) {
        SCOPED_TRACE(kind.regim);
        auto list = openDocuments(kind.regim);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->DataGrid1->model()->rowCount(), lists::ListFrame::kFirstScreenRows);
        EXPECT_TRUE(list->rsList()->hasUnreadRows());
        db::Recordset byKey;
        ASSERT_TRUE(byKey.open(db(), QLatin1String(kind.view) + QStringLiteral(" ORDER BY InvKey")));
        EXPECT_EQ(rowTexts(*list->rsList()), rowTexts(byKey));
        for (const char *sortColumn : kind.sortColumns) {
            SCOPED_TRACE(sortColumn);
            const int column = list->rsList()->fieldIndex(QString::fromLatin1(sortColumn));
            ASSERT_GE(column, 0);
            // Two clicks: one order each way (which comes first depends on the last click).
            QStringList byDirection[2];
            for (int direction = 0; direction < 2; ++direction) {
                db::Recordset sorted;
                ASSERT_TRUE(sorted.open(db(), QLatin1String(kind.view)
                        + QStringLiteral(" ORDER BY %1%2, InvKey").arg(QLatin1String(sortColumn), direction ? QStringLiteral(" DESC") : QString())));
                byDirection[direction] = rowTexts(sorted);
            }
            QStringList shown[2];
            for (QStringList &rows : shown) {
                list->DataGrid1_HeadClick(column);
                EXPECT_TRUE(list->rsList()->hasUnreadRows());
                rows = rowTexts(*list->rsList());
            }
            if (shown[0] == byDirection[1])
                std::swap(shown[0], shown[1]);
            EXPECT_EQ(shown[0], byDirection[0]);
            EXPECT_EQ(shown[1], byDirection[1]);
        }
    }
}

// A document changed between the first screen and the query for the rest
// (another clerk's save, or the clerk's own) is listed once, as the first
// screen read it: the lists that read a view tell their rows apart by the
// document's key, whatever its figures have become.
TEST_F(ListPagesDb, ADocumentChangedAfterTheFirstScreenIsListedOnce)
{
    constexpr int kDocuments = lists::ListFrame::kFirstScreenRows + 40;
    struct Case
    {
        const char *regim;
        const char *insert;
        const char *change; // of the document with the given key
    };
    const Case cases[] = {
        { "Order", "INSERT INTO SOrder (InvNomer, Customer, Total, Status) VALUES (?, 1, 10, 0)",
            "UPDATE SOrder SET Total = Total + 5 WHERE InvKey = ?" },
        { "POrder", "INSERT INTO POrder (POrdNomer, Vendor, Total) VALUES (?, 1, 10)",
            "UPDATE POrder SET Total = Total + 5 WHERE POrdKey = ?" },
        { "Receiver", "INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor, Total, Status) VALUES (?, 0, 1, 10, 0)",
            "UPDATE Receiver SET Total = Total + 5 WHERE ReceiverKey = ?" },
        { "Payment", "INSERT INTO Payment (PaymentNomer, Customer, PaidAmount, Total) VALUES (?, 1, 10, 10)",
            "UPDATE Payment SET PaidAmount = PaidAmount + 5 WHERE PaymentKey = ?" },
        { "PaymentVen", "INSERT INTO PaymentVen (PaymentNomer, Customer, PaidAmount, Total) VALUES (?, 1, 10, 10)",
            "UPDATE PaymentVen SET PaidAmount = PaidAmount + 5 WHERE PaymentKey = ?" },
    };
    for (const Case &kind : cases) {
        SCOPED_TRACE(kind.regim);
        {
            const tiz::test::FixtureWrites fixture;
            ASSERT_TRUE(db().beginTransaction());
            for (int i = 0; i < kDocuments; ++i)
                run(kind.insert, { Value(QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'))) });
            ASSERT_TRUE(db().commitTransaction());
        }
        auto list = openDocuments(kind.regim);
        ASSERT_TRUE(list);
        db::Recordset &rows = *list->rsList();
        ASSERT_TRUE(rows.hasUnreadRows());
        const Value changed = rows.valueAt(3, 0);
        run(kind.change, { changed });
        ASSERT_EQ(rows.recordCount(), kDocuments);
        QStringList keys;
        for (int row = 0; row < rows.recordCount(); ++row)
            keys << rows.valueAt(row, 0).toText();
        EXPECT_EQ(keys.count(changed.toText()), 1);
        keys.removeDuplicates();
        EXPECT_EQ(keys.size(), kDocuments);
        EXPECT_FALSE(rows.readFailed());
    }
}

// On a server the reads a load makes before its rows (the list's template,
// the filter's statuses, the group combo, the check of a kept sort) travel
// in one round trip and the first page's query in another; the list shows
// the same rows as it does on a file.
TEST_F(ListPagesDb, ALoadReachesItsFirstScreenInTwoRoundTrips)
{
    const bool server = db().engine() == db::Engine::Postgres;
    run("INSERT INTO Product (FullName, KeyCode, NonStock, NonDepleting) VALUES ('Bolt', 'Dept 1', 0, 0)");
    run("INSERT INTO Product (FullName, KeyCode, NonStock, NonDepleting) VALUES ('Anchor', 'Dept 2', 0, 0)");
    // The session learns the tables and views once.
    waitForTheRest(*open());
    waitForTheRest(*openItems());

    std::int64_t before = db().roundTrips();
    auto customers = open();
    if (server) {
        EXPECT_EQ(db().roundTrips() - before, 2);
    }
    waitForTheRest(*customers);
    EXPECT_EQ(shownNames(*customers), namesByQuery(QStringLiteral("CustomerKey")));

    before = db().roundTrips();
    auto items = openItems();
    if (server) {
        EXPECT_EQ(db().roundTrips() - before, 2);
    }
    EXPECT_EQ(items->cmbGroup->count(), 3); // every department and the two groups
    EXPECT_EQ(rowTexts(*items->rsList()), stockRows(QStringLiteral("CustomerKey")));

    // A kept sort is checked against the list's columns in the same trip.
    items->DataGrid1_HeadClick(items->rsList()->fieldIndex(QStringLiteral("FullName")));
    before = db().roundTrips();
    ASSERT_TRUE(items->LoadList());
    if (server) {
        EXPECT_EQ(db().roundTrips() - before, 2);
    }
    EXPECT_EQ(rowTexts(*items->rsList()), stockRows(QStringLiteral("FullName")));
}
