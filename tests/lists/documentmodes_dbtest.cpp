// The document list's kinds: every query runs on the schema of both engines,
// the condition and order are composed as the list needs them, and each kind
// shows its own columns.

#include "lists/documents/documentcolumns.h"
#include "lists/documents/documentmode.h"
#include "lists/documents/documentquery.h"
#include "lists/engine/listquery.h"
#include "listsdatabase.h"

using namespace tiz;
using tiz::lists::DocumentMode;
using tiz::lists::DocumentQuery;
using tiz::lists::SqlCondition;

namespace {

// Fixture on the lists test database with two helpers: one looks up a document kind by its name,
// and the other lists the captions that kind shows.
class DocumentModesDb : public tiz::test::ListsDatabaseTest
{
protected:
    // Returns the kind registered under this name. The failure message names the kind, so a
    // missing registration is easy to spot among many calls.
    const DocumentMode &mode(const char *regim)
    {
        const DocumentMode *found = lists::findDocumentMode(regim);
        EXPECT_NE(found, nullptr) << regim;
        return *found;
    }
    // Asks the database for the column names of the kind's own select. It then builds the kind's
    // columns from those names and keeps the captions of the columns that are not hidden, in
    // column order.
    QStringList visibleCaptions(const char *regim)
    {
        const DocumentMode &m = mode(regim);
        QStringList fields;
        // On failure the message carries the first database error, which usually names the table
        // or column the select could not find.
        EXPECT_TRUE(lists::ListQuery::columnsOf(db(), QString::fromLatin1(m.select), fields))
            << regim << ": " << db().errors().value(0).description.toStdString();
        QStringList captions;
        // The same two-decimal, digit-grouped format is passed for both format arguments of the
        // column builder.
        const auto columns = lists::documentColumns(fields, m, { "#,##0.00", "#,##0.00" });
        for (const auto &column : columns) {
            if (!column.hidden)
                captions << column.caption;
        }
        return captions;
    }
};

} // namespace

// Every registered kind must build a statement that prepares and runs. It gets a two-placeholder
// criterion, its own condition and a descending sort on its key-code field.
TEST_F(DocumentModesDb, EveryKindQueriesWithItsConditionAndOrderOnTheSchema)
{
    SqlCondition criteria;
    // The OR holds for every row once 1 and 2 are bound, so no rows are filtered out. Its only job
    // is to bind two values through each kind's composed text.
    criteria.add("1 = ? OR 2 = ?", { Value(1), Value(2) });
    for (const QString &regim : lists::documentModeNames()) {
        const DocumentMode &m = mode(regim.toLatin1().constData());
        const SqlCondition condition = DocumentQuery::condition(m, criteria);
        // sortField maps the list's field name to the kind's own ordering expression. " Desc" is
        // then appended to that expression.
        const QString sql = DocumentQuery::sql(m, condition, m.sortField("KeyCode") + " Desc");
        db::Statement query = db().prepare(sql);
        // The short-circuit skips exec when prepare already failed, so the message shows the
        // failing SQL and the first error.
        EXPECT_TRUE(query.isValid() && query.exec(condition.values))
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
    }
}

// The composition rule: empty criteria leave just the kind's own term. Non-empty criteria are
// parenthesized and ANDed ahead of it. A kind with no term of its own (Order) passes criteria
// through as given, and empty stays empty.
TEST_F(DocumentModesDb, ConditionKeepsTheCriteriaOneTermBeforeTheKind)
{
    struct Case
    {
        const char *regim;
        const char *criteria;
        const char *expected;
    };
    const Case cases[] = {
        { "Invoice", "", "TxnType = 0" },
        { "Invoice", "Date >= ? OR Total > ?", "(Date >= ? OR Total > ?) AND TxnType = 0" },
        { "Receiver", "Total > ?", "(Total > ?) AND TxnType <> 4" },
        { "Order", "", "" },
        { "Order", "Total > ?", "Total > ?" },
        { "Adjustment", "", "TxnType = 4" },
    };
    for (const Case &c : cases) {
        SqlCondition criteria;
        // An empty criteria string adds nothing, so both the text and the values stay empty for
        // that case.
        if (*c.criteria)
            criteria.add(c.criteria, { Value(1), Value(2) });
        const SqlCondition result = DocumentQuery::condition(mode(c.regim), criteria);
        EXPECT_EQ(result.text, c.expected) << c.regim;
        // The kind's own term binds no values, so the values are exactly the criteria's.
        EXPECT_EQ(result.values, criteria.values);
    }
    // With no condition and no order, the statement orders by the kind's key alone.
    EXPECT_EQ(DocumentQuery::sql(mode("Order"), {}, {}), "SELECT * FROM OrderSale0 ORDER BY InvKey");
    // A location by the name it is shown by: its own alias.
    EXPECT_TRUE(DocumentQuery::sql(mode("Transfer"), {}, mode("Transfer").sortField("Source"))
                    .endsWith(" ORDER BY Source, Invoice.InvKey"));
    // For Adjustment, InvNomer maps to Receiver.ReceiverNomer. "Desc" comes out as "DESC", and the
    // kind's key is appended to break ties.
    EXPECT_TRUE(
        DocumentQuery::sql(mode("Adjustment"), {}, mode("Adjustment").sortField("InvNomer") + " Desc")
            .endsWith(" ORDER BY Receiver.ReceiverNomer DESC, Receiver.ReceiverKey"));
    // A sort field that is not a field name orders by the key.
    EXPECT_TRUE(DocumentQuery::sql(mode("Invoice"), {}, "Total; DROP TABLE Invoice")
                    .endsWith(" ORDER BY Invoice.InvKey"));
}

// Each kind's visible captions, in order. Adjustment has no Status, Receiver puts "Date Re." last,
// and POrder shows Balance before Total.
TEST_F(DocumentModesDb, EachKindShowsItsColumns)
{
    EXPECT_EQ(visibleCaptions("Invoice"),
        (QStringList { "Invoice #", "Date", "Date Re.", "Customer", "Total", "Group", "Status" }));
    EXPECT_EQ(visibleCaptions("SaleReceipt"),
        (QStringList { "Receipt #", "Date", "Customer", "Total", "Group", "Status" }));
    EXPECT_EQ(visibleCaptions("WorkOrder"),
        (QStringList { "Order #", "Date", "Assembly", "Description", "Qty", "Amount", "Group",
            "Status" }));
    EXPECT_EQ(visibleCaptions("Transfer"),
        (QStringList { "Transfer #", "Date", "From Location", "To Location", "Total", "Group",
            "Date Re.", "Person", "Status" }));
    EXPECT_EQ(visibleCaptions("Estimate"),
        (QStringList { "Estimate #", "Date", "Customer", "Total", "Group", "Status" }));
    EXPECT_EQ(visibleCaptions("Adjustment"),
        (QStringList { "Adjustment #", "Date", "Location", "Total", "Group" }));
    EXPECT_EQ(visibleCaptions("Payment"),
        (QStringList { "Payment #", "Date", "Customer", "Total", "Group", "Status" }));
    EXPECT_EQ(visibleCaptions("PaymentVen"),
        (QStringList { "Payment #", "Date", "Vendor", "Total", "Group", "Status" }));
    EXPECT_EQ(visibleCaptions("Order"),
        (QStringList { "Order #", "Date", "Customer", "Total", "Shipped", "Paid", "Balance",
            "Group", "Status" }));
    EXPECT_EQ(visibleCaptions("Receiver"),
        (QStringList { "Receipt #", "Date", "Vendor", "Total", "Group", "Status", "Date Re." }));
    EXPECT_EQ(visibleCaptions("POrder"),
        (QStringList { "POrder #", "Date", "Date Re.", "Vendor", "Balance", "Total", "Paid",
            "Received", "Group", "Status" }));
}
