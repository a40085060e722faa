// The inventory report: per item, the period's sales next to its stock.

#include "lists/print/inventoryreport.h"
#include "listsdatabase.h"
#include "platform/print/pagedisplaylist.h"

using namespace tiz;
using namespace tiz::lists;

namespace {

// Fixture with one item, Widget, sold 5 on 15 Jan and 2 on 5 Mar.
class InventoryReportDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        run("INSERT INTO Product (ProductName, FullName, ProductCode, ProdType) VALUES ('W', "
            "'Widget', 'W', 2)");
        // The item was inserted last, so the largest key is its key.
        const qint64 widget = scalar("SELECT MAX(ProductKey) FROM Product").toInteger();
        const struct
        {
            const char *number;
            QDate date;
            double quantity;
        } sales[] = { { "I-1", QDate(2024, 1, 15), 5 }, { "I-2", QDate(2024, 3, 5), 2 } };
        for (const auto &s : sales) {
            // Each invoice header is inserted before its detail, because the detail takes its
            // InvKey as the largest key in Invoice.
            run("INSERT INTO Invoice (InvNomer, TxnType, Date, Customer, Status) VALUES (?, 0, ?, "
                "0, 0)",
                { Value(s.number), Value(s.date) });
            run("INSERT INTO InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, ItemType, "
                "Status) "
                "VALUES (?, (SELECT MAX(InvKey) FROM Invoice), ?, ?, 2, 0)",
                { Value(s.number), Value(widget), Value(s.quantity) });
        }
    }

    // The texts of the detail line that starts with the item.
    QStringList line(const print::PageDisplayList &pages, const QString &item)
    {
        QStringList texts;
        // A top of -1 means the item's text has not been seen yet.
        double top = -1;
        for (const auto &text : pages.texts()) {
            // The first text equal to the item fixes the line's top. Each later text at exactly
            // that top is collected, and a missing item gives an empty list.
            if (top < 0 && text.text == item)
                top = text.top;
            if (top >= 0 && text.top == top)
                texts << text.text;
        }
        return texts;
    }
};

} // namespace

TEST_F(InventoryReportDb, SalesAreCountedWithinThePeriod)
{
    // With no period set, both sales count: 5 + 2 = 7.
    InventoryReport all;
    print::PageDisplayList allPages;
    ASSERT_TRUE(all.layout(db(), allPages)) << db().errors().value(0).description.toStdString();
    const QStringList always = line(allPages, "Widget");
    // A line has seven texts: index 3 is received and index 4 is sold.
    ASSERT_EQ(always.size(), 7);
    EXPECT_EQ(always[4], "7"); // sold

    InventoryReport march;
    march.from = QDate(2024, 3, 1);
    // The period ends on 5 Mar and that day's sale of 2 counts, so the To date is inclusive. The
    // January sale of 5 is outside the period.
    march.to = QDate(2024, 3, 5);
    print::PageDisplayList marchPages;
    ASSERT_TRUE(march.layout(db(), marchPages));
    const QStringList inMarch = line(marchPages, "Widget");
    ASSERT_EQ(inMarch.size(), 7);
    EXPECT_EQ(inMarch[4], "2");
    EXPECT_EQ(inMarch[3], "0"); // nothing received
}

// Three sales of 46.65325 add up to 139.95975 exactly, their doubles one by
// one to 139.95974999999999: the report shows the exact sum to its four
// places.
TEST_F(InventoryReportDb, MovementsAreTheExactSumsOfTheStoredQuantities)
{
    run("INSERT INTO Product (ProductName, FullName, ProductCode, ProdType) VALUES ('G', 'Gauge', 'G', 2)");
    const qint64 gauge = scalar("SELECT MAX(ProductKey) FROM Product").toInteger();
    run("INSERT INTO Invoice (InvNomer, TxnType, Date, Customer, Status) VALUES ('I-3', 0, ?, 0, 0)",
        { Value(QDate(2024, 3, 2)) });
    // Three detail lines on one invoice dated 2 Mar, each with 46.65325.
    for (int i = 0; i < 3; ++i)
        run("INSERT INTO InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, ItemType, Status) "
            "VALUES ('I-3', (SELECT MAX(InvKey) FROM Invoice), ?, 46.65325, 2, 0)",
            { Value(gauge) });
    InventoryReport report;
    print::PageDisplayList pages;
    ASSERT_TRUE(report.layout(db(), pages)) << db().errors().value(0).description.toStdString();
    const QStringList gaugeLine = line(pages, "Gauge");
    ASSERT_EQ(gaugeLine.size(), 7);
    // The exact sum 139.95975 rounds up to 139.9598 at four places. The one-by-one double sum
    // 139.95974999999999 would give 139.9597.
    EXPECT_EQ(gaugeLine[4], "139.9598"); // sold
}
