/*
 * Database tests for the invoice-line helpers. InsertDetailLines puts blank rows into a
 * batch-optimistic Recordset. AddMissingItems and AddMissingComponents create Product rows for
 * codes not yet in the product list and write the new keys back into the set. SumColumn totals one
 * column. The fixture fills InvoiceDetail with numbered lines and opens them ordered by key, with
 * InvoiceDetail and InvDetKey as the update target, then compares row order through column 2,
 * which is ProductCode.
 */
#include "core/windows/detaillines.h"

#include "core/coretestdatabase.h"
#include "platform/db/recordset.h"
#include "support/scriptedresponder.h"

using namespace Module1;
using tiz::db::LockType;
using tiz::db::Recordset;

namespace {

class DetailLinesTest : public tiz::test::CoreDatabaseTest
{
protected:
    // Lines 1..n of one invoice, open for batch editing.
    void openLines(Recordset &lines, int rowCount)
    {
        for (int i = 1; i <= rowCount; ++i)
            run("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice, "
                "PrintItemsGroup, Warranty) VALUES ('1', ?, ?, ?, ?, 1, '2024-01-02')",
                {QStringLiteral("C%1").arg(i), QStringLiteral("line %1").arg(i), i, i * 1.5});
        openQuery(lines);
    }
    void openQuery(Recordset &lines)
    {
        ASSERT_TRUE(lines.open(db(),
                               "SELECT InvDetKey, ProductKey, ProductCode, Description, Quantity, UnitPrice, "
                               "PrintItemsGroup, Warranty FROM InvoiceDetail ORDER BY InvDetKey",
                               {}, LockType::BatchOptimistic));
        // Names the table and key column through which updateBatch writes the edited rows back.
        lines.setUpdateTarget("InvoiceDetail", "InvDetKey");
    }
    QStringList codes(Recordset &lines)
    {
        QStringList result;
        // Column 2 of the SELECT is ProductCode. Blank rows read as empty text here.
        for (int row = 0; row < lines.recordCount(); ++row)
            result << lines.valueAt(row, 2).toText();
        return result;
    }
};

}  // namespace

TEST_F(DetailLinesTest, InsertAboveShiftsTheRowsDownAndLeavesBlankLines)
{
    Recordset lines;
    openLines(lines, 5);
    // Positions are 1-based, so position 3 is C3. The two blank rows go in before it, and the
    // cursor follows C3 to position 5.
    ASSERT_TRUE(lines.setAbsolutePosition(3));
    // Returns false because the rows were put in the middle, not added at the end.
    EXPECT_FALSE(InsertDetailLines(lines, 2, false));
    ASSERT_EQ(lines.recordCount(), 7);
    EXPECT_EQ(codes(lines), (QStringList{"C1", "C2", "", "", "C3", "C4", "C5"}));
    EXPECT_EQ(lines.absolutePosition(), 5);
    for (int row : {2, 3}) {
        // Blank rows get defaults by column type: 0 for integer and quantity, null for text and
        // date, false for yes/no.
        EXPECT_EQ(lines.valueAt(row, 1), tiz::Value(0));      // integer
        EXPECT_EQ(lines.valueAt(row, 4), tiz::Value(0));      // quantity
        EXPECT_TRUE(lines.valueAt(row, 3).isNull());          // text
        EXPECT_FALSE(lines.valueAt(row, 6).toBool());         // yes/no
        EXPECT_TRUE(lines.valueAt(row, 7).isNull());          // date
    }
    // Saved, the old lines keep their own keys.
    ASSERT_TRUE(lines.updateBatch()) << db().errors().value(0).description.toStdString();
    EXPECT_EQ(count("InvoiceDetail"), 7);
    // Key 3 still holds C3, so existing rows are not renumbered and the blank rows take new keys.
    EXPECT_EQ(scalar("SELECT ProductCode FROM InvoiceDetail WHERE InvDetKey = 3").toText(), "C3");
}

TEST_F(DetailLinesTest, InsertBelowAndIntoEmpty)
{
    struct Case
    {
        int rows;
        int position;  // 0: at the end
        int count;
        bool below;
        // InsertDetailLines returns true only when it adds rows at the end of the set.
        bool appended;
        QStringList codes;
    } cases[] = {
        {3, 3, 1, true, false, {"C1", "C2", "C3", ""}},
        {3, 1, 1, true, false, {"C1", "", "C2", "C3"}},
        {0, 0, 2, false, true, {"", ""}},
        {2, 0, 1, false, true, {"C1", "C2", ""}},
        {2, 1, 0, false, false, {"C1", "C2"}},
    };
    for (const Case &c : cases) {
        run("DELETE FROM InvoiceDetail");
        Recordset lines;
        openLines(lines, c.rows);
        if (c.position > 0)
            lines.setAbsolutePosition(c.position);
        else
            lines.moveLast(), lines.moveNext();
        EXPECT_EQ(InsertDetailLines(lines, c.count, c.below), c.appended);
        EXPECT_EQ(codes(lines), c.codes);
    }
}

TEST_F(DetailLinesTest, AddMissingItemsAsksAndAddsAllWhenTicked)
{
    run("INSERT INTO Product (FullName, ProductName) VALUES ('Known', 'Known')");
    const auto known = scalar("SELECT ProductKey FROM Product").toInteger();
    // 'Known' already has a product and the code of spaces is passed over, so only New A and New B
    // are candidates for a question.
    run("INSERT INTO InvoiceDetail (ProductCode, Description, UnitPrice) VALUES "
        "('New A', 'first', 2.5), ('Known', 'k', 1), ('New B', 'second', 4), ('  ', 'blank', 0)");
    Recordset lines;
    openQuery(lines);
    QStringList asked;
    AddMissingItems(db(), lines, "SalesPrice", "UnitPrice", [&](const QString &message) {
        asked << message;
        // Yes with 'add the rest without asking' means New B is added with no second question, so
        // only one message is recorded.
        return MissingItemAnswer{true, true};
    });
    ASSERT_EQ(asked.size(), 1);
    // The question holds the code and the description, separated by carriage returns.
    EXPECT_EQ(asked.first(), "The Item:   New A\rDescription - first;\r  is absent in the Item list\r"
                             "Are you sure you want to add this record to the Item list?");
    // The helper walks the whole set and leaves it at EOF.
    EXPECT_TRUE(lines.isEOF());
    // The line whose code already exists receives that product's existing key.
    EXPECT_EQ(lines.valueAt(1, 1).toInteger(), known);
    EXPECT_EQ(lines.valueAt(0, 1).toInteger(),
              scalar("SELECT ProductKey FROM Product WHERE FullName = 'New A'").toInteger());
    // The named price column (UnitPrice) fills the named product column (SalesPrice). The line's
    // description goes to PODescription and ProdType is set to 2.
    EXPECT_DOUBLE_EQ(scalar("SELECT SalesPrice FROM Product WHERE FullName = 'New B'").toDouble(), 4);
    EXPECT_EQ(scalar("SELECT ProdType FROM Product WHERE FullName = 'New B'").toInteger(), 2);
    EXPECT_EQ(scalar("SELECT PODescription FROM Product WHERE FullName = 'New B'").toText(), "second");
    // One existing product plus the two new ones.
    EXPECT_EQ(count("Product"), 3);
}

TEST_F(DetailLinesTest, AddMissingItemsNoLeavesTheLineAndABadPriceStops)
{
    run("INSERT INTO InvoiceDetail (ProductCode, Description, UnitPrice) VALUES ('New A', 'a', 1)");
    Recordset lines;
    openQuery(lines);
    int questions = 0;
    AddMissingItems(db(), lines, "SalesPrice", "UnitPrice", [&](const QString &) {
        ++questions;
        return MissingItemAnswer{false, false};
    });
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(count("Product"), 0);
    // Answering No adds no product and leaves the line's ProductKey at 0.
    EXPECT_EQ(lines.valueAt(0, 1).toInteger(), 0);

    // The price typed as text in the user's locale is stored as a number; an
    // empty price is refused with a message.
    Recordset typed;
    ASSERT_TRUE(typed.open(db(), "SELECT InvDetKey, ProductKey, ProductCode, Description, Serial FROM InvoiceDetail",
                           {}, LockType::BatchOptimistic));
    typed.moveFirst();
    // Serial is passed below as the price column. Holding empty text, it cannot be read as a
    // number.
    typed.setValue("Serial", tiz::Value(""));
    tiz::test::ScriptedResponder responder;
    // Answers the message box that refuses the price, so the test does not block on it.
    responder.answerMessage(tiz::ui::vbOK);
    AddMissingItems(db(), typed, "SalesPrice", "Serial", [](const QString &) { return MissingItemAnswer{true, false}; });
    EXPECT_EQ(count("Product"), 0);
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastPrompt().contains("not a number"));
    typed.moveFirst();
    typed.setValue("Serial", tiz::Value("7"));
    // The text '7' is accepted and stored as the number 7.
    AddMissingItems(db(), typed, "SalesPrice", "Serial", [](const QString &) { return MissingItemAnswer{true, false}; });
    EXPECT_DOUBLE_EQ(scalar("SELECT SalesPrice FROM Product").toDouble(), 7);
}

TEST_F(DetailLinesTest, AddMissingComponentsTakesTheDescription)
{
    // Wheel already exists, with the description 'round'.
    run("INSERT INTO Product (FullName, ProductName, InvDescription) VALUES ('Wheel', 'Wheel', 'round')");
    Recordset components;
    ASSERT_TRUE(components.open(db(),
                                "SELECT ProductSet.Pkey, Product.FullName, ProductSet.Component AS COMPONENT, "
                                "Product.InvDescription FROM ProductSet LEFT JOIN Product ON "
                                "ProductSet.Component = Product.ProductKey",
                                {}, LockType::BatchOptimistic));
    for (const char *name : {"Wheel", "Spoke"}) {
        components.addNew();
        components.setValue("FullName", tiz::Value(name));
        // A COMPONENT of 0 marks a row with no linked product yet.
        components.setValue("COMPONENT", tiz::Value(0));
        components.setValue("InvDescription", tiz::Value("typed"));
    }
    components.update();
    AddMissingComponents(db(), components, [](const QString &) { return MissingItemAnswer{true, false}; });
    // The existing Wheel's stored description replaces the typed one. Spoke is created with the
    // typed description, and its new key goes into COMPONENT.
    EXPECT_EQ(components.valueAt(0, 3).toText(), "round");
    EXPECT_GT(components.valueAt(1, 2).toInteger(), 0);
    EXPECT_EQ(scalar("SELECT InvDescription FROM Product WHERE FullName = 'Spoke'").toText(), "typed");
}

TEST_F(DetailLinesTest, SumColumnSkipsNullAndKeepsThePosition)
{
    run("INSERT INTO InvoiceDetail (Quantity) VALUES (1.5), (NULL), (2)");
    Recordset lines;
    openQuery(lines);
    lines.setAbsolutePosition(2);
    // Column 4 is Quantity: 1.5 + 2 = 3.5, with the NULL row skipped.
    EXPECT_EQ(SumColumn(&lines, 4).toText(), "3.5");
    // The cursor is put back where the caller left it.
    EXPECT_EQ(lines.absolutePosition(), 2);
    // A null recordset gives zero instead of failing.
    EXPECT_TRUE(SumColumn(nullptr, 4).isZero());
    lines.moveLast();
    lines.moveNext();
    // Starting from past the last row gives the same total.
    EXPECT_EQ(SumColumn(&lines, 4).toText(), "3.5");
}
