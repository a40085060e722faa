// A list of more rows than a screen holds shows its first rows at once and
// reads the rest while it waits for the user; the rows, their order, sorting
// and finding are those of the whole list.

#include "core/windows/find.h"
#include "lists/filter/filter.h"
#include "lists/frame/listframe.h"
#include "lists/masterdata/customerlist1.h"
#include "listsdatabase.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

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

    static void waitForTheRest(const CustomerList1 &list)
    {
        for (int pass = 0; pass < 1000 && list.rsList()->hasUnreadRows(); ++pass)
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
