// The dashboard's four grids on a company whose documents cover every
// status, checked against the views read whole and filtered here.
#include "shell/dashboard/dashboardpanel.h"

#include "../fakedockedforms.h"
#include "core/connection/companysettings.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/balancewatch.h"
#include "support/scriptedresponder.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using tiz::Value;

// Fixture whose SetUp builds the schema on the test database; a failed build is a fatal failure,
// so gtest skips the test body. The helpers turn a query or a grid's recordset into plain values,
// so each test can compare the panel's grids with figures it works out itself from the views.
class DashboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    }
    tiz::db::Connection &db() { return database.connection(); }
    // Every row of a query as a list of values.
    QList<QList<Value>> rows(const QString &sql)
    {
        QList<QList<Value>> result;
        // Values are copied column by column in select order, so row[i] is the i-th selected
        // column.
        tiz::db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec()) << sql.toStdString();
        while (query.next()) {
            QList<Value> row;
            for (int column = 0; column < query.columnCount(); ++column)
                row << query.value(column);
            result << row;
        }
        return result;
    }
    static bool below(const Value &value, double limit)
    {
        // Null or empty counts as not below, so a document with no status is left out rather than
        // read as 0; status 1 against limit 2 gives true.
        return !value.isNull() && !value.isEmpty() && value.toDouble() < limit;
    }
    // Key (or name) -> shown figure of a grid.
    static QMap<QString, double> shown(tiz::db::Recordset &rows, int keyColumn, int figureColumn)
    {
        // QMap orders by key, so the grid's row order does not matter here; a repeated key keeps
        // the last row's figure, because insert replaces.
        QMap<QString, double> result;
        for (int row = 0; row < rows.recordCount(); ++row)
            result.insert(
                rows.valueAt(row, keyColumn).toText(), rows.valueAt(row, figureColumn).toDouble());
        return result;
    }

    tiz::test::TestDatabase database;
    tiz::test::ScriptedResponder responder;
};

TEST_F(DashboardTest, EachGridShowsTheRowsOfItsRule)
{
    ASSERT_TRUE(tiz::test::ViewFixture::insertInto(db()));
    // Items below their minimum: a stored quantity to reorder (the desk's
    // target) and one that is negative, so the minimum decides (the ticket).
    ASSERT_TRUE(db().execute(
        "UPDATE Product SET MinQuantity = ? WHERE ProductKey IN (1, 3, 5)", { 1000.0 }));
    ASSERT_TRUE(
        db().execute("UPDATE Product SET TargetQuantity = ? WHERE ProductKey = ?", { -10.0, 3 }));
    ASSERT_TRUE(
        db().execute("UPDATE Product SET TargetQuantity = ? WHERE ProductKey = ?", { 7.0, 5 }));
    // The panel is filled only after the product updates, so its reorder grid reads the changed
    // minimums and targets.
    DashboardPanel panel;
    ASSERT_TRUE(panel.FillDashboard(db()));

    QMap<QString, double> reorder;
    // Works out the reorder rule: a product is listed when on hand plus on order is below its
    // minimum; its figure is the stored Reorder when that is not negative, else the shortfall,
    // e.g. minimum 1000, on hand 50, on order 20 gives 930.
    for (const QList<Value> &row : rows("SELECT ItemName, Reorder, MinQuantity, OnHand, OnOrdered "
                                        "FROM ReorderReport")) {
        const double onHand = row[3].toDouble(), onOrder = row[4].toDouble(),
                     minimum = row[2].toDouble();
        if (onHand + onOrder < minimum)
            reorder.insert(row[0].toText(),
                row[1].toDouble() >= 0 ? row[1].toDouble() : minimum - onHand - onOrder);
    }
    EXPECT_EQ(reorder.value("Desk"), 7.0);
    EXPECT_GT(reorder.value("Ticket"), 900.0);
    // Grid 0 takes its key from column 0 and its figure from column 2; the document grids below
    // use column 4.
    EXPECT_EQ(shown(panel.resultSet(0), 0, 2), reorder);

    QMap<QString, double> bills;
    for (const QList<Value> &row :
        rows("SELECT InvKey, BalanceDue, Status, TxnType FROM ReceivPay")) {
        // A bill is listed when its balance is positive, its status is below 2 (a null status is
        // left out) and its TxnType is present and 0.
        if (row[1].toDouble() > 0 && below(row[2], 2) && !row[3].isNull()
            && row[3].toInteger() == 0)
            bills.insert(row[0].toText(), row[1].toDouble());
    }
    EXPECT_FALSE(bills.isEmpty());
    EXPECT_EQ(shown(panel.resultSet(1), 0, 4), bills);

    QMap<QString, double> orders;
    for (const QList<Value> &row : rows("SELECT InvKey, Total, Sold, Status FROM SOrderReport")) {
        // What is still allocated is Total less Sold, with a null Sold read as 0: Total 10 with
        // Sold null gives 10, while Total 10 with Sold 10 gives 0 and is not listed.
        const double allocated = row[1].toDouble() - (row[2].isNull() ? 0 : row[2].toDouble());
        if (!row[3].isNull() && row[3].toInteger() == 0 && allocated > 0)
            orders.insert(row[0].toText(), allocated);
    }
    EXPECT_FALSE(orders.isEmpty());
    EXPECT_EQ(shown(panel.resultSet(2), 0, 4), orders);

    QMap<QString, double> invoices;
    // Invoices are filtered on balance alone, with no status or type condition.
    for (const QList<Value> &row : rows("SELECT InvKey, BalanceDue FROM InvPay")) {
        if (row[1].toDouble() > 0)
            invoices.insert(row[0].toText(), row[1].toDouble());
    }
    EXPECT_FALSE(invoices.isEmpty());
    EXPECT_EQ(shown(panel.resultSet(3), 0, 4), invoices);

    // Grid 0 is left out; each document grid must have its rows in rising order of the date in
    // column 2, and its key column 0 hidden.
    for (int grid = 1; grid < 4; ++grid) {
        tiz::db::Recordset &documents = panel.resultSet(grid);
        // Starting at 1 compares each row with the one before it, so an empty or one-row grid
        // checks nothing.
        for (int row = 1; row < documents.recordCount(); ++row)
            EXPECT_LE(
                documents.valueAt(row - 1, 2).toDateTime(), documents.valueAt(row, 2).toDateTime());
        EXPECT_TRUE(panel.grids[std::size_t(grid)]->isColumnHidden(0)) << grid;
    }
}

TEST_F(DashboardTest, ADoubleClickOpensTheRowsDocumentAndReadsItAgainWhenSaved)
{
    ASSERT_TRUE(tiz::test::ViewFixture::insertInto(db()));
    DashboardPanel panel;
    ASSERT_TRUE(panel.FillDashboard(db()));
    tiz::db::Recordset &bills = panel.resultSet(1);
    ASSERT_GE(bills.recordCount(), 1);
    // The last row rather than the first is chosen, so the test shows that the selected row is the
    // one opened, not row 0.
    const int row = bills.recordCount() - 1;
    tiz::grid::GridView *grid = panel.grids[1];
    grid->setCurrentIndex(grid->model()->index(row, 1));

    tiz::test::FakeEditor receipts("Receiver", true);
    // One request must reach the Receiver editor for an existing document, carrying the row's key
    // from column 0 and its number from column 1.
    panel.openCurrentRow(1);
    ASSERT_EQ(receipts.requests.size(), 1);
    const tiz::core::EditorRequest &request = receipts.requests[0];
    EXPECT_EQ(request.regim, "Receiver");
    EXPECT_FALSE(request.isNew);
    EXPECT_EQ(request.key, bills.valueAt(row, 0).toInteger());
    EXPECT_EQ(request.number, bills.valueAt(row, 1).toText());
    // The recordset's current row follows the row selected in the grid.
    EXPECT_EQ(bills.currentRow(), row);
}

TEST_F(DashboardTest, AnEmptyCompanyOpensNothing)
{
    DashboardPanel panel;
    ASSERT_TRUE(panel.FillDashboard(db()));
    tiz::test::FakeEditor items("ProduDet");
    tiz::test::FakeEditor receipts("Receiver");
    tiz::test::FakeEditor invoices("Invoice");
    // With no documents every grid is empty, and opening the current row of an empty grid sends no
    // request to any of the three editors.
    for (int grid = 0; grid < 4; ++grid) {
        EXPECT_EQ(panel.resultSet(grid).recordCount(), 0);
        panel.openCurrentRow(grid);
    }
    EXPECT_TRUE(items.requests.isEmpty());
    EXPECT_TRUE(receipts.requests.isEmpty());
    EXPECT_TRUE(invoices.requests.isEmpty());
}

TEST(DashboardWithoutViews, AMissingViewIsReportedNotShownEmpty)
{
    // The schema is never built here, so filling fails; the one message it shows is answered OK by
    // the responder.
    tiz::test::TestDatabase database;
    ASSERT_TRUE(database.isReady());
    tiz::test::ScriptedResponder responder;
    responder.answerMessage(tiz::ui::vbOK);
    DashboardPanel panel;
    EXPECT_FALSE(panel.FillDashboard(database.connection()));
    EXPECT_EQ(responder.messages().size(), 1);
}

// An earlier build stored full-precision totals: paid at its shown total, a
// document keeps 0.004, shown "0.00". It is paid: neither unpaid grid lists
// it; half a cent, shown "0.01", is still owed.
TEST_F(DashboardTest, ABalanceShownAsNothingAtTheAmountDecimalsIsPaid)
{
    // Rounding is at two decimals, which decides whether a leftover balance shows as 0.00 or 0.01.
    Module1::gAmountDecimals = 2;
    struct Case
    {
        const char *number;
        double total;
    };
    // The test's own documents, paid as an earlier build stored them.
    const tiz::test::FixtureWrites fixture;
    for (const Case &c : { Case { "PAID", 65.014 }, Case { "HALFCENT", 65.015 } }) {
        // Each number gets an invoice and a receiver with the same total, each paid 65.01 through
        // a payment row linked by key and number, so both grid 3 and grid 1 see it. BalanceDue is
        // total less 65.01: 0.004 for PAID, 0.005 for HALFCENT.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Total, BalanceDue) "
                                                "VALUES (?, 0, 0, ?, ?)"),
            { Value(c.number), Value(c.total), Value(c.total - 65.01) }));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, "
                                                "PaidAmount, Status) SELECT 'P-1', 'Invoice', InvKey, InvNomer, 65.01, 0 "
                                                "FROM Invoice WHERE InvNomer = ?"),
            { Value(c.number) }));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType, Status, Total, "
                                                "BalanceDue) VALUES (?, 0, 0, ?, ?)"),
            { Value(c.number), Value(c.total), Value(c.total - 65.01) }));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, "
                                                "InvNomer, PaidAmount, Status) SELECT 'P-1', 'Receive', ReceiverKey, "
                                                "ReceiverNomer, 65.01, 0 FROM Receiver WHERE ReceiverNomer = ?"),
            { Value(c.number) }));
    }
    DashboardPanel panel;
    ASSERT_TRUE(panel.FillDashboard(db()));
    // In grids 1 and 3 the document number is in column 1; only HALFCENT should remain in each.
    for (int grid : { 1, 3 }) {
        tiz::db::Recordset &unpaid = panel.resultSet(grid);
        QStringList numbers;
        for (int row = 0; row < unpaid.recordCount(); ++row)
            numbers << unpaid.valueAt(row, 1).toText();
        EXPECT_EQ(numbers, QStringList({ QStringLiteral("HALFCENT") })) << grid;
    }
}

} // namespace
