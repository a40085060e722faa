/*
 * Exercises an invoice's sales lines end to end against a real company database: typing codes and
 * figures, expanding a group item into its block, rescaling and deleting blocks, stock warnings,
 * cell checks, find, floating lists, F4 and the warranty picker. SalesLinesTest adds five items,
 * one of them a group of three components, each with 100 units on hand, and most tests open a
 * fresh invoice through the fixture. Questions and modal dialogs are answered through the
 * responder, so an answer is queued before the call that raises it. Tests then compare the
 * responder's recorded messages, the recordset rows and the header totals with expected values.
 */
#include "linesfixture.h"

#include "controls/calendar.h"
#include "core/windows/dialogs/find.h"
#include "documents/frame/lines/itemcatalogue.h"
#include "documents/frame/lines/linegroups.h"
#include "documents/frame/lines/linepolicy.h"
#include "documents/frame/lines/stockcheck.h"
#include "platform/db/statement.h"
#include "platform/grid/gridcelldelegate.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::documents::StockCheck;

namespace {

class SalesLinesTest : public tiz::test::LinesFixture
{
protected:
    void SetUp() override
    {
        LinesFixture::SetUp();
        widget = addItem({ "1001", "WIDGET-N", "Widget", "Blue widget", 1, true, 2.5 });
        gadget = addItem({ "1002", "GADGET-N", "Gadget", "Gadget desc", 1, false, 10 });
        bolt = addItem({ "1003", "BOLT-N", "Bolt", "Bolt desc", 1, true, 0.25 });
        held = addItem({ "1004", "HELD-N", "Held", "Held desc", 1, true, 3, true });
        // ProdType 7 makes the kit a group; its block sums to 2 × 10 + 1 × 2.5 + 4 × 0.25 = 23.5,
        // the figure later tests expect on the closing line.
        kit = addItem({ "2001", "KIT-N", "Kit", "Kit set", 7, true, 99 });
        // ProductSet order differs from the components' key order.
        addComponent(kit, gadget, 2);
        addComponent(kit, widget, 1);
        addComponent(kit, bolt, 4);
        // With 100 on hand for every item, typing any of them raises no stock warning, so tests
        // can expect an empty message list.
        for (int item : { widget, gadget, bolt, held, kit })
            receive(item, 100);
    }

    // A line of the widget, a kit block (rows 1 to 5) and a line of bolts.
    std::unique_ptr<DocumentEditor> invoiceWithKit()
    {
        auto editor = openInvoice();
        EXPECT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
        // Row 1 is added for the kit, which expands in place into rows 1 to 5; the next add then
        // puts the bolts on row 6.
        editor->lines()->cmdAdd_Click();
        EXPECT_TRUE(type(*editor, 1, "ProductCode", QStringLiteral("2001")));
        editor->lines()->cmdAdd_Click();
        EXPECT_TRUE(type(*editor, 6, "ProductCode", QStringLiteral("1003")));
        EXPECT_EQ(editor->rsD.recordCount(), 7);
        return editor;
    }
    // Every row's code in order, so a whole invoice can be compared in one check.
    QStringList codes(DocumentEditor &editor)
    {
        QStringList result;
        for (int row = 0; row < editor.rsD.recordCount(); ++row)
            result << text(editor, row, "ProductCode");
        return result;
    }

    // The items' ProductKeys, set by SetUp; 0 until then.
    int widget = 0, gadget = 0, bolt = 0, held = 0, kit = 0;
};

// A bar code or an item name finds the item (shown by its full name); a
// code in no item keeps its text and gives the line no item and no price.
TEST_F(SalesLinesTest, CodeCellTakesItemByBarCodeOrNameAndKeepsUnknownText)
{
    struct Case
    {
        const char *typed;
        const char *code;
        const char *description;
        bool known;
        int type;
        double price;
        double quantity;
        const char *taxable;
    };
    // " widget-n " shows that the name is found after trimming and regardless of case; the unknown
    // code keeps its text, its description becomes a single space and its key is -1.
    const Case cases[] = {
        { "1001", "Widget", "Blue widget", true, 1, 2.5, 1, "Y" },
        { " widget-n ", "Widget", "Blue widget", true, 1, 2.5, 1, "Y" },
        { "1002", "Gadget", "Gadget desc", true, 1, 10, 1, "N" },
        { "ZZZ-9", "ZZZ-9", " ", false, 0, 0, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto editor = openInvoice();
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QString::fromLatin1(c.typed)));
        EXPECT_EQ(text(*editor, 0, "ProductCode"), QString::fromLatin1(c.code));
        EXPECT_EQ(text(*editor, 0, "Description"), QString::fromLatin1(c.description));
        // Only the gadget costs 10, so the price tells which of the two known keys the line should
        // hold.
        EXPECT_EQ(
            number(*editor, 0, "ProductKey"), c.known ? (c.price == 10 ? gadget : widget) : -1);
        EXPECT_EQ(number(*editor, 0, "ItemType"), c.type);
        EXPECT_DOUBLE_EQ(number(*editor, 0, "UnitPrice"), c.price);
        EXPECT_DOUBLE_EQ(number(*editor, 0, "Quantity"), c.quantity);
        // The amount is price × quantity: 2.5 × 1 for the widget, 0 × 0 for the unknown code.
        EXPECT_DOUBLE_EQ(number(*editor, 0, "Extention"), c.price * c.quantity);
        EXPECT_EQ(text(*editor, 0, "Taxable"), QString::fromLatin1(c.taxable));
        EXPECT_EQ(editor->rsD.recordCount(), 1);
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        // No message, since every item has stock on hand and none is inactive.
        EXPECT_TRUE(responder.messages().isEmpty());
    }
}

// Clearing the code clears the item: key -1, type 0, figures 0 and an empty tax flag, while the
// description stays.
TEST_F(SalesLinesTest, ClearingTheCodeKeepsDescriptionAndZeroesTheLine)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    // Quantity 3 is typed first so its reset to 0 can be seen.
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("3")));
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QString()));
    EXPECT_EQ(text(*editor, 0, "Description"), QStringLiteral("Blue widget"));
    EXPECT_EQ(number(*editor, 0, "ProductKey"), -1);
    EXPECT_EQ(number(*editor, 0, "ItemType"), 0);
    for (const char *field : { "Quantity", "UnitPrice", "Extention" })
        EXPECT_EQ(number(*editor, 0, field), 0) << field;
    EXPECT_EQ(text(*editor, 0, "Taxable"), QString());
}

// A group becomes its group line, its components in ProductSet order and a
// closing line carrying the block's sum; the closing line's figures are locked.
TEST_F(SalesLinesTest, GroupItemExpandsIntoItsBlock)
{
    auto editor = openInvoice();
    // The group is entered by its name rather than its bar code.
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("KIT-N")));
    struct Line
    {
        const char *code;
        const char *description;
        int key;
        int type;
        double quantity;
        double price;
        const char *taxable;
    };
    // The group line shows a row of stars as description and price 0; the closing line has type
    // 77, the group's description and the block's sum of 23.5.
    const Line expected[] = {
        { "Kit", "  *****", kit, 7, 1, 0, "Y" },
        { "Gadget", "Gadget desc", gadget, 1, 2, 10, "N" },
        { "Widget", "Blue widget", widget, 1, 1, 2.5, "Y" },
        { "Bolt", "Bolt desc", bolt, 1, 4, 0.25, "Y" },
        { "* Subtotal *", "Kit set", kit, 77, 1, 23.5, "Y" },
    };
    ASSERT_EQ(editor->rsD.recordCount(), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const Line &line = expected[row];
        EXPECT_EQ(text(*editor, row, "ProductCode"), QString::fromLatin1(line.code));
        EXPECT_EQ(text(*editor, row, "Description"), QString::fromLatin1(line.description));
        EXPECT_EQ(number(*editor, row, "ProductKey"), line.key);
        EXPECT_EQ(number(*editor, row, "ItemType"), line.type);
        // For the closing line the expectation is 1 × 23.5, the sum of the components' amounts 20
        // + 2.5 + 1.
        EXPECT_DOUBLE_EQ(number(*editor, row, "Extention"), line.quantity * line.price);
        // The totals rewrite a closing line's quantity, price and tax flag.
        if (row == 4)
            continue;
        EXPECT_DOUBLE_EQ(number(*editor, row, "Quantity"), line.quantity);
        EXPECT_DOUBLE_EQ(number(*editor, row, "UnitPrice"), line.price);
        EXPECT_EQ(text(*editor, row, "Taxable"), QString::fromLatin1(line.taxable));
        // Each line carries the header's invoice number.
        EXPECT_EQ(cell(*editor, row, "InvNomer").toText(),
            editor->header(QStringLiteral("InvNomer")).toText());
    }
    auto &lines = model(*editor);
    // The closing line's code and figures are locked, but its description can still be edited.
    for (const char *field : { "ProductCode", "Taxable", "Quantity", "UnitPrice", "Extention" })
        EXPECT_FALSE(lines.flags(lines.index(4, col(*editor, field))) & Qt::ItemIsEditable)
            << field;
    EXPECT_TRUE(lines.flags(lines.index(4, col(*editor, "Description"))) & Qt::ItemIsEditable);
    // The closing line has no button in its code cell, while a component line keeps one.
    EXPECT_FALSE(lines.hasButton(4, col(*editor, "ProductCode")));
    EXPECT_TRUE(lines.hasButton(3, col(*editor, "ProductCode")));
}

TEST_F(SalesLinesTest, OverwritingAGroupLineAsksFirst)
{
    struct Case
    {
        int answer;
        QStringList codes;
    };
    // With No the whole invoice stays, the typed text included; with Yes the group line and its
    // block give way to the gadget, and the bolts line follows it.
    const Case cases[] = {
        { tiz::ui::vbNo,
            { "Widget", "KIT-N", "Gadget", "Widget", "Bolt", "* Subtotal *", "Bolt" } },
        { tiz::ui::vbYes, { "Widget", "Gadget", "Bolt" } },
    };
    // Each answer is tried both through typing and through the picker on the group line.
    for (const bool picked : { false, true })
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(picked ? "picked " : "typed ") + std::to_string(c.answer));
            auto editor = invoiceWithKit();
            responder.answerMessage(c.answer);
            if (picked) {
                pickerAnswers(gadget);
                // The picker works on the current row, so the group line is made current first.
                ASSERT_TRUE(editor->rsD.setCurrentRow(1));
                editor->lines()->cmdProduct_Click();
            } else {
                type(*editor, 1, "ProductCode", QStringLiteral("1002"));
            }
            EXPECT_EQ(responder.messages().last().prompt,
                QStringLiteral(
                    "Delete this group and all of its member items from the transaction?"));
            EXPECT_EQ(responder.messages().last().title, QStringLiteral("Delete"));
            // A Yes/No question whose default is No, so a plain Enter keeps the group.
            EXPECT_EQ(responder.messages().last().style,
                tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2);
            QStringList expected = c.codes;
            // The picker leaves the group's code as it was.
            if (picked && c.answer == tiz::ui::vbNo)
                expected[1] = QStringLiteral("Kit");
            EXPECT_EQ(codes(*editor), expected);
            if (c.answer == tiz::ui::vbYes) {
                EXPECT_EQ(number(*editor, 1, "ProductKey"), gadget);
                EXPECT_DOUBLE_EQ(number(*editor, 1, "UnitPrice"), 10);
            } else {
                // On No the line is still the group line, whatever code text it shows.
                EXPECT_EQ(number(*editor, 1, "ItemType"), 7);
            }
        }
}

// A group whose closing line was deleted owns no lines: the same group
// entered again below keeps its own block when an item is typed over the
// first group line, and the save stores that block line for line.
TEST_F(SalesLinesTest, AGroupWithoutItsClosingLineLeavesTheSameGroupBelowAlone)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("KIT-N")));
    ASSERT_EQ(editor->rsD.recordCount(), 5);
    // The first block's closing line deleted on its own.
    ASSERT_TRUE(editor->rsD.setCurrentRow(4));
    // The closing line is removed through the recordset directly, so the lines ask nothing and the
    // first group line keeps its components.
    ASSERT_TRUE(editor->rsD.deleteCurrent());
    // The new line at row 4 takes the second kit, which expands into rows 4 to 8: 9 rows in all.
    editor->lines()->cmdAdd_Click();
    ASSERT_TRUE(type(*editor, 4, "ProductCode", QStringLiteral("KIT-N")));
    ASSERT_EQ(editor->rsD.recordCount(), 9);
    const QStringList secondBlock = { "Kit", "Gadget", "Widget", "Bolt", "* Subtotal *" };
    ASSERT_EQ(codes(*editor).mid(4), secondBlock);
    responder.answerMessage(tiz::ui::vbYes);
    // Yes on the first group line replaces only that line with the widget: its former components
    // stay and the second block is untouched.
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    EXPECT_EQ(responder.lastPrompt(),
        QStringLiteral("Delete this group and all of its member items from the transaction?"));
    const QStringList expected
        = QStringList { "Widget", "Gadget", "Widget", "Bolt" } + secondBlock;
    EXPECT_EQ(codes(*editor), expected);

    const QString number = editor->header(QStringLiteral("InvNomer")).toText();
    editor->cmdUpdate_Click();
    // A disabled save button shows that the save went through; otherwise the last prompt explains
    // why.
    ASSERT_FALSE(editor->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    QStringList stored;
    // Reads the stored lines in key order so they can be compared with the grid's order.
    tiz::db::Statement rows = db().prepare(QStringLiteral(
        "SELECT ProductCode, ItemType, ProductKey, Extention FROM InvoiceDetail WHERE InvNomer = ?"
        " ORDER BY InvDetKey"));
    ASSERT_TRUE(rows.exec({ number }));
    while (rows.next())
        stored << QStringLiteral("%1|%2|%3|%4").arg(rows.value(0).toText(),
                      QString::number(rows.value(1).toDouble()), QString::number(rows.value(2).toDouble()),
                      QString::number(rows.value(3).toDouble()));
    const QStringList storedBlock = stored.mid(4);
    // The second block as stored: 2 × 10 = 20 for the gadgets, 4 × 0.25 = 1 for the bolts and 23.5
    // on the closing line.
    EXPECT_EQ(storedBlock,
        (QStringList { QStringLiteral("Kit|7|%1|0").arg(kit), QStringLiteral("Gadget|1|%1|20").arg(gadget),
            QStringLiteral("Widget|1|%1|2.5").arg(widget), QStringLiteral("Bolt|1|%1|1").arg(bolt),
            QStringLiteral("* Subtotal *|77|%1|23.5").arg(kit) }))
        << stored.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(stored.size(), 9);
    EXPECT_EQ(stored.value(0), QStringLiteral("Widget|1|%1|2.5").arg(widget));
}

// Items typed over lines leave the totals as the full pass does: a plain
// line over a plain one, over a group's component, an unknown or cleared
// code, a group's line overwritten and a group typed over a plain line,
// with a discount and a tax rate that round.
TEST_F(SalesLinesTest, TypedItemsLeaveTheTotalsAsTheFullPass)
{
    // A second group as large as the kit: typed over it, no line is added.
    const int set = addItem({ "2002", "SET-N", "Set", "Tool set", 7, true, 50 });
    // Three components, as in the kit, make a five-line block; it sums to 3 × 0.25 + 1 × 10 + 5 ×
    // 2.5 = 23.25.
    addComponent(set, bolt, 3);
    addComponent(set, gadget, 1);
    addComponent(set, widget, 5);
    receive(set, 100);
    auto editor = invoiceWithKit();
    // Every question is answered Yes, so overwriting a group line removes its block.
    responder.setDefaultMessageAnswer(tiz::ui::vbYes);
    editor->txtFields[11]->setText(QStringLiteral("7"));
    editor->txtFields[15]->setText(QStringLiteral("8.25"));
    // The five header figures in a fixed order; index 3 is Total.
    auto header = [&editor] {
        QList<double> values;
        for (const char *column : { "Discount", "SubTotal", "Tax", "Total", "BalanceDue" })
            values << editor->header(QLatin1String(column)).toDouble();
        return values;
    };
    auto amounts = [&editor] {
        QList<double> values;
        for (int row = 0; row < editor->rsD.recordCount(); ++row)
            values << number(*editor, row, "Extention");
        return values;
    };
    const struct
    {
        int row;
        const char *code;
    } steps[] = {
        { 0, "1002" }, { 6, "1001" }, { 3, "1003" }, { 0, "NO-SUCH-ITEM" }, { 0, "1003" },
        { 6, "" }, { 1, "1001" }, { 0, "2001" }, { 2, "1002" }, { 0, "2002" },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::to_string(step.row) + ' ' + step.code);
        ASSERT_TRUE(type(*editor, step.row, "ProductCode", QString::fromLatin1(step.code)));
        const QList<double> typed = header();
        const QList<double> lines = amounts();
        // A nonzero total keeps the comparison from passing on empty figures.
        EXPECT_NE(typed[3], 0);
        // The full recalculation must reproduce exactly what the typed edit left, both in the
        // header and in every line's amount.
        editor->RecalcTotals();
        EXPECT_EQ(header(), typed);
        EXPECT_EQ(amounts(), lines);
    }
    EXPECT_EQ(codes(*editor),
        (QStringList { "Set", "Bolt", "Gadget", "Widget", "* Subtotal *", "Widget", "" }));
}

// The group line's quantity scales its components by new / old; a new 0
// becomes 1; the closing line takes the block's new sum.
TEST_F(SalesLinesTest, GroupQuantityRescalesItsComponents)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("2001")));
    struct Step
    {
        const char *typed;
        double group, gadgets, widgets, bolts;
    };
    // Each value scales the components by new / old: 2 gives ×2 (gadgets 2 to 4), 3 gives ×3/2 (4
    // to 6), and 0 becomes 1, giving ×1/3 (6 to 2).
    const Step steps[] = {
        { "2", 2, 4, 2, 8 },
        { "3", 3, 6, 3, 12 },
        { "0", 1, 2, 1, 4 },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.typed);
        ASSERT_TRUE(type(*editor, 0, "Quantity", QString::fromLatin1(s.typed)));
        EXPECT_DOUBLE_EQ(number(*editor, 0, "Quantity"), s.group);
        EXPECT_DOUBLE_EQ(number(*editor, 1, "Quantity"), s.gadgets);
        EXPECT_DOUBLE_EQ(number(*editor, 2, "Quantity"), s.widgets);
        EXPECT_DOUBLE_EQ(number(*editor, 3, "Quantity"), s.bolts);
        EXPECT_DOUBLE_EQ(number(*editor, 1, "Extention"), s.gadgets * 10);
        // At quantity 2 the closing line holds 4 × 10 + 2 × 2.5 + 8 × 0.25 = 47.
        const double sum = s.gadgets * 10 + s.widgets * 2.5 + s.bolts * 0.25;
        EXPECT_DOUBLE_EQ(number(*editor, 4, "Extention"), sum);
        // The current row stays on the group line while its block changes.
        EXPECT_EQ(editor->rsD.currentRow(), 0);
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

// What the block itself writes into a closing line, before any totals:
// quantity 1, the block's sum as price and amount, the group's tax flag.
TEST_F(SalesLinesTest, ClosingLineCarriesTheBlockSum)
{
    auto editor = openInvoice();
    // The catalogue is built straight on the database with the sales policy, bypassing the
    // editor's typing path.
    const tiz::documents::ItemCatalogue items(db(), tiz::documents::salesLinePolicy());
    const auto group = items.byKey(kit);
    ASSERT_TRUE(group.has_value());
    tiz::documents::LineGroups groups(editor->rsD);
    // fill writes the group into row 0; expand then adds its components and the closing line and
    // returns that line's row.
    groups.fill(0, *group);
    const int closing
        = groups.expand(0, *group, items.components(kit), Value(QStringLiteral("N1")));
    ASSERT_EQ(closing, 4);
    struct Step
    {
        double group; // -1: as expanded
        double price;
    };
    // As expanded the sum is 23.5; quantity 2 gives 47; quantity 0 counts as 1, giving 23.5 again.
    const Step steps[] = { { -1, 23.5 }, { 2, 47 }, { 0, 23.5 } };
    double old = 1;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.group);
        if (s.group >= 0) {
            editor->rsD.setValueAt(0, col(*editor, "Quantity"), s.group);
            groups.rescale(0, old);
            // The old quantity is read back after rescale instead of taken from the step, since a
            // 0 is stored as 1.
            old = number(*editor, 0, "Quantity");
        }
        EXPECT_DOUBLE_EQ(number(*editor, 4, "Quantity"), 1);
        EXPECT_DOUBLE_EQ(number(*editor, 4, "UnitPrice"), s.price);
        EXPECT_DOUBLE_EQ(number(*editor, 4, "Extention"), s.price);
        EXPECT_EQ(text(*editor, 4, "Taxable"), QStringLiteral("Y"));
        EXPECT_EQ(text(*editor, 4, "InvNomer"), QStringLiteral("N1"));
    }
}

// An old quantity of 0 counts as 1.
TEST_F(SalesLinesTest, GroupQuantityFromZeroCountsAsOne)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("2001")));
    // The 0 is written into the recordset directly, so no rescale runs for it.
    editor->rsD.setValueAt(0, col(*editor, "Quantity"), 0);
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("2")));
    // 2 against an old 0 counted as 1 scales by 2: gadgets 2 to 4 and bolts 4 to 8.
    EXPECT_DOUBLE_EQ(number(*editor, 1, "Quantity"), 4);
    EXPECT_DOUBLE_EQ(number(*editor, 3, "Quantity"), 8);
}

TEST_F(SalesLinesTest, StockCheckWarnsWhenALineAsksMoreThanIsOnHand)
{
    const int scarce = addItem({ "3001", "SCARCE-N", "Scarce", "", 1, true, 1 });
    // Only 4 units are received, so asking 5 goes past stock on hand.
    receive(scarce, 4);
    // The second item is marked non-stock and the third non-depleting; neither is checked against
    // stock.
    addItem({ "3002", "SERVICE-N", "Service", "", 1, true, 1, false, true, false });
    addItem({ "3003", "FREE-N", "Freebie", "", 1, true, 1, false, false, true });
    struct Case
    {
        const char *code;
        const char *quantity;
        const char *warning; // nullptr: silent
    };
    // 5 against 4 on hand warns; exactly 4 does not; the flagged items stay silent at any
    // quantity.
    const Case cases[] = {
        { "3001", "5", "We have only   4 units of this product" },
        { "3001", "4", nullptr },
        { "3002", "5", nullptr },
        { "3003", "5", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " x " + c.quantity);
        auto editor = openInvoice();
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QString::fromLatin1(c.code)));
        const auto before = responder.messages().size();
        if (c.warning)
            responder.answerMessage(tiz::ui::vbOK);
        ASSERT_TRUE(type(*editor, 0, "Quantity", QString::fromLatin1(c.quantity)));
        if (c.warning) {
            ASSERT_EQ(responder.messages().size(), before + 1);
            EXPECT_EQ(responder.messages().last().prompt, QString::fromLatin1(c.warning));
            EXPECT_EQ(responder.messages().last().title, QStringLiteral("Product is absent!"));
            EXPECT_EQ(responder.messages().last().style, tiz::ui::vbInformation);
        } else {
            EXPECT_EQ(responder.messages().size(), before);
        }
        // The quantity is kept even after a warning; the message only informs.
        EXPECT_DOUBLE_EQ(
            number(*editor, 0, "Quantity"), QString::fromLatin1(c.quantity).toDouble());
    }
    // A minus sign takes the place of one padding space before the number; fractions and long
    // numbers keep the same three spaces as 4.
    EXPECT_EQ(StockCheck::message(-3), QStringLiteral("We have only  -3 units of this product"));
    EXPECT_EQ(StockCheck::message(2.5), QStringLiteral("We have only   2.5 units of this product"));
    EXPECT_EQ(StockCheck::message(1234567),
        QStringLiteral("We have only   1234567 units of this product"));
}

TEST_F(SalesLinesTest, StockCheckOnEntryHonoursTheEnteredItemsStockFlags)
{
    // Nothing is received for these items, so each has 0 on hand as soon as its code is typed.
    addItem({ "3101", "EMPTY-N", "Empty shelf", "", 1, true, 1 });
    addItem({ "3102", "SERVICE-E", "Service", "", 1, true, 1, false, true, false });
    addItem({ "3103", "FREE-E", "Freebie", "", 1, true, 1, false, false, true });
    struct Case
    {
        const char *code;
        bool warns;
    };
    const Case cases[] = { { "3101", true }, { "3102", false }, { "3103", false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto editor = openInvoice();
        const auto before = responder.messages().size();
        if (c.warns)
            responder.answerMessage(tiz::ui::vbOK);
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QString::fromLatin1(c.code)));
        ASSERT_EQ(responder.messages().size(), before + (c.warns ? 1 : 0));
        if (c.warns) {
            EXPECT_EQ(responder.messages().last().prompt,
                QStringLiteral("We have only   0 units of this product"));
            EXPECT_EQ(responder.messages().last().title, QStringLiteral("Product is absent!"));
        }
    }
}

TEST_F(SalesLinesTest, InactiveItemWarnsOnlyWhenPicked)
{
    auto typed = openInvoice();
    // Typing an inactive item's code fills the line with no message.
    ASSERT_TRUE(type(*typed, 0, "ProductCode", QStringLiteral("1004")));
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(number(*typed, 0, "ProductKey"), held);

    auto picked = openInvoice();
    pickerAnswers(held);
    responder.answerMessage(tiz::ui::vbOK);
    // Through the picker the same item warns but still fills the line, with its price of 3, and
    // adds no line.
    picked->lines()->cmdProduct_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().last().prompt,
        QStringLiteral("This Product is placed on inactivite status!"));
    EXPECT_EQ(text(*picked, 0, "ProductCode"), QStringLiteral("Held"));
    EXPECT_DOUBLE_EQ(number(*picked, 0, "UnitPrice"), 3);
    EXPECT_EQ(picked->rsD.recordCount(), 1);
}

// On the empty last line the picker appends a line, also when nothing is picked.
TEST_F(SalesLinesTest, PickerOnTheNewRowLineAppendsALine)
{
    struct Case
    {
        const char *name;
        bool pick;
        const char *code;
    };
    const Case cases[] = { { "cancelled", false, "" }, { "picked", true, "Gadget" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openInvoice();
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
        pickerAnswers(c.pick ? gadget : 0);
        // The model's last row is the empty new-row line, which is not yet a record of rsD.
        ASSERT_TRUE(model(*editor).setCurrentRow(model(*editor).rowCount() - 1));
        editor->lines()->cmdProduct_Click();
        // Picking or cancelling there both add one record, and the new line carries the invoice
        // number.
        ASSERT_EQ(editor->rsD.recordCount(), 2);
        EXPECT_EQ(text(*editor, 1, "ProductCode"), QString::fromLatin1(c.code));
        EXPECT_EQ(text(*editor, 0, "ProductCode"), QStringLiteral("Widget"));
        EXPECT_EQ(
            text(*editor, 1, "InvNomer"), editor->header(QStringLiteral("InvNomer")).toText());
    }
}

TEST_F(SalesLinesTest, DeleteRemovesALineOrAWholeGroupInBothDirections)
{
    struct Case
    {
        const char *name;
        int row;
        int answer; // 0: no question
        QStringList codes;
        int current;
    };
    const QStringList whole
        = { "Widget", "Kit", "Gadget", "Widget", "Bolt", "* Subtotal *", "Bolt" };
    // Yes on the group or closing line removes rows 1 to 5 and leaves the bolts current at row 1;
    // No keeps everything; a component or the last line goes without a question.
    const Case cases[] = {
        { "closing line, yes", 5, tiz::ui::vbYes, { "Widget", "Bolt" }, 1 },
        { "group line, yes", 1, tiz::ui::vbYes, { "Widget", "Bolt" }, 1 },
        { "closing line, no", 5, tiz::ui::vbNo, whole, 5 },
        { "component line", 3, 0, { "Widget", "Kit", "Gadget", "Bolt", "* Subtotal *", "Bolt" },
            3 },
        { "last line", 6, 0, { "Widget", "Kit", "Gadget", "Widget", "Bolt", "* Subtotal *" }, 5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = invoiceWithKit();
        const auto before = responder.messages().size();
        if (c.answer)
            responder.answerMessage(c.answer);
        ASSERT_TRUE(editor->rsD.setCurrentRow(c.row));
        editor->lines()->cmdDelete_Click();
        EXPECT_EQ(responder.messages().size(), before + (c.answer ? 1 : 0));
        EXPECT_EQ(codes(*editor), c.codes);
        EXPECT_EQ(editor->rsD.currentRow(), c.current);
        // The editor stays loaded after each delete.
        EXPECT_TRUE(editor->isLoaded());
    }
}

// Numbers are searched in the form "0.00", texts as they stand; the search
// starts after the current line and does not wrap.
TEST_F(SalesLinesTest, FindComparesNumbersAsTwoDecimals)
{
    struct Case
    {
        const char *search;
        int start;
        int found; // -1: not found, the line stays
    };
    const Case cases[] = {
        { "0.50", 0, 1 },
        { "0.5", 0, 1 },
        { "gadget", 0, 1 },
        { "blue", 1, 0 },
        { "blue", 0, -1 },
        { "nothing", 0, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        auto editor = openInvoice();
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
        editor->lines()->cmdAdd_Click();
        ASSERT_TRUE(type(*editor, 1, "ProductCode", QStringLiteral("1002")));
        // The gadget line's quantity becomes 0.5, the number the searches look for.
        ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("0.5")));
        ASSERT_TRUE(editor->rsD.setCurrentRow(c.start));
        const QString search = QString::fromLatin1(c.search);
        // The Find dialog is answered from inside its own run: the text is set and its button
        // pressed, so the search happens before the dialog returns.
        responder.answerModal([search](QDialog &dialog) {
            auto &find = static_cast<Find &>(dialog);
            find.txtFind->setText(search);
            find.cmdFind->click();
            return int(QDialog::Accepted);
        });
        editor->lines()->cmdFind_Click();
        EXPECT_EQ(editor->rsD.currentRow(), c.found < 0 ? c.start : c.found);
    }
}

TEST_F(SalesLinesTest, TaxCellIsNormalised)
{
    // "n" and an empty cell give "N"; any other single letter gives "Y".
    const std::pair<const char *, const char *> cases[]
        = { { "n", "N" }, { "N", "N" }, { "", "N" }, { "y", "Y" }, { "x", "Y" } };
    for (auto [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        auto editor = openInvoice();
        ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1002")));
        ASSERT_TRUE(type(*editor, 0, "Taxable", QString::fromLatin1(typed)));
        EXPECT_EQ(text(*editor, 0, "Taxable"), QString::fromLatin1(stored));
    }
}

// Too long codes and descriptions are refused with a message; figures that
// are no numbers and tax flags longer than one letter without one.
TEST_F(SalesLinesTest, CellValidationRefusesBadEdits)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    struct Case
    {
        const char *field;
        QString typed;
        const char *message; // nullptr: refused silently
        const char *kept;
    };
    // The limits come from the recordset's column sizes, so the test follows the schema.
    const int codeSize = editor->rsD.column(col(*editor, "ProductCode")).definedSize;
    const int descriptionSize = editor->rsD.column(col(*editor, "Description")).definedSize;
    ASSERT_GT(codeSize, 0);
    ASSERT_GT(descriptionSize, 0);
    // Too long codes and descriptions are refused with an exclamation message; non-numeric figures
    // and a two-letter tax flag are refused silently; each cell keeps its earlier text.
    const Case cases[] = {
        { "ProductCode", QString(codeSize + 1, QLatin1Char('x')), "Too large Product Code",
            "Widget" },
        { "Description", QString(descriptionSize + 1, QLatin1Char('x')),
            "Too large Product Description", "Blue widget" },
        { "Quantity", QStringLiteral("abc"), nullptr, "1" },
        { "UnitPrice", QStringLiteral("1x"), nullptr, "2.5" },
        { "Taxable", QStringLiteral("YY"), nullptr, "Y" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const auto before = responder.messages().size();
        if (c.message)
            responder.answerMessage(tiz::ui::vbOK);
        EXPECT_FALSE(type(*editor, 0, c.field, c.typed));
        EXPECT_EQ(responder.messages().size(), before + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(responder.messages().last().prompt, QString::fromLatin1(c.message));
            EXPECT_EQ(responder.messages().last().style, tiz::ui::vbExclamation);
        }
        EXPECT_EQ(text(*editor, 0, c.field), QString::fromLatin1(c.kept));
    }
    // At the defined size the code is taken (as an unknown item).
    EXPECT_TRUE(type(*editor, 0, "ProductCode", QString(codeSize, QLatin1Char('x'))));
}

TEST_F(SalesLinesTest, FloatingListsSetTheLinesValues)
{
    // The vendor and warehouse rows are inserted directly, so their keys are known to the test.
    const int vendor
        = int(insert(QStringLiteral("INSERT INTO Vendor (FullName, CompanyName) VALUES (?, ?)"),
            { Value(QStringLiteral("Acme")), Value(QStringLiteral("Acme Ltd")) },
            QStringLiteral("Vendor"), QStringLiteral("VendorKey")));
    const int store = int(insert(QStringLiteral("INSERT INTO Warehouse (FullName) VALUES (?)"),
        { Value(QStringLiteral("Back store")) }, QStringLiteral("Warehouse"),
        QStringLiteral("PKey")));
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    auto *lines = editor->lines();

    // Tax: "No" then "Yes".
    lines->buttonClicked(0, col(*editor, "Taxable"));
    EXPECT_FALSE(editor->List1->isHidden());
    editor->List1->setCurrentRow(1);
    lines->List1_DblClick();
    EXPECT_EQ(text(*editor, 0, "Taxable"), QStringLiteral("N"));
    EXPECT_TRUE(editor->List1->isHidden());
    editor->List1->setCurrentRow(0);
    lines->List1_DblClick();
    EXPECT_EQ(text(*editor, 0, "Taxable"), QStringLiteral("Y"));

    // Location: the item's on-hand list, entries from index 2 on.
    lines->buttonClicked(0, col(*editor, "Location"));
    QListWidget *locations = editor->ListWarehouse;
    EXPECT_FALSE(locations->isHidden());
    int entry = -1;
    // Entries are matched by the warehouse key in Qt::UserRole; the search starts at index 2, as
    // the comment above says.
    for (int i = 2; i < locations->count(); ++i)
        if (locations->item(i)->data(Qt::UserRole).toInt() == store)
            entry = i;
    ASSERT_GE(entry, 2);
    locations->setCurrentRow(entry);
    lines->ListWarehouse_DblClick();
    EXPECT_EQ(number(*editor, 0, "Warehouse"), store);
    EXPECT_EQ(text(*editor, 0, "Location"), QStringLiteral("Back store"));
    EXPECT_TRUE(locations->isHidden());

    // Vendor: an entry names the vendor, the empty first entry clears it.
    QListWidget *vendors = editor->ListVendor;
    // The test fills the vendor list itself: an empty first entry, then one carrying the vendor
    // key in Qt::UserRole.
    vendors->clear();
    vendors->addItem(QString());
    auto *acme = new QListWidgetItem(QStringLiteral("5    Acme"), vendors);
    acme->setData(Qt::UserRole, vendor);
    vendors->setCurrentRow(1);
    lines->ListVendor_DblClick();
    EXPECT_EQ(number(*editor, 0, "VendorK"), vendor);
    // The line's vendor reads "Acme", not the entry's whole text.
    EXPECT_EQ(text(*editor, 0, "Vendor"), QStringLiteral("Acme"));
    vendors->setCurrentRow(0);
    lines->ListVendor_DblClick();
    EXPECT_EQ(number(*editor, 0, "VendorK"), 0);
    EXPECT_EQ(text(*editor, 0, "Vendor"), QString());
    // Changes through the lists leave the save button enabled.
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

// The Yes/No list of the Tax cell, opened by the cell's button, takes the
// entry the user moves to with Enter, and Escape leaves it: either ends the
// cell's edit only, as Enter does in the item cell. The invoice stays
// unsaved, open, with its changes.
TEST_F(SalesLinesTest, EnterOrEscapeInTheTaxCellsListEndsTheCellsEditOnly)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    // Real mouse and key events are used here, so the editor must be shown and exposed.
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    tiz::grid::GridView *grid = editor->grdDataGrid;
    const QModelIndex taxCell = model(*editor).index(0, col(*editor, "Taxable"));
    const auto clickTheCellsButton = [&] {
        grid->setCurrentIndex(taxCell);
        // The click lands on the centre of the button the cell delegate draws inside the tax cell.
        const QRect button = tiz::grid::GridCellDelegate::buttonRect(grid->visualRect(taxCell), grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
    };
    const struct
    {
        int key;
        const char *taxable;
    } cases[] = { { Qt::Key_Return, "N" }, { Qt::Key_Enter, "N" }, { Qt::Key_Escape, "Y" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The cell is reset to "Y" on each pass, so a move to "No" can be seen.
        ASSERT_TRUE(type(*editor, 0, "Taxable", QStringLiteral("Y")));
        clickTheCellsButton();
        ASSERT_TRUE(editor->List1->isVisible()) << "the cell's button opened no list";
        editor->List1->setCurrentRow(0);
        // Row 0 then Down selects row 1, the "No" entry; Return and Enter take it, Escape leaves
        // "Y".
        QTest::keyClick(editor->List1, Qt::Key_Down);
        QTest::keyClick(editor->List1, Qt::Key(c.key));
        EXPECT_EQ(text(*editor, 0, "Taxable"), QString::fromLatin1(c.taxable));
        EXPECT_FALSE(editor->List1->isVisible());
        EXPECT_TRUE(editor->isVisible()) << "the key closed the invoice";
        // No Invoice row means the key did not save the invoice.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 0)
            << "the key saved the invoice";
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
}

TEST_F(SalesLinesTest, NewItemAndInsertAddBlankLines)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    // A blank line has a single space for code and description, tax "Y" and the invoice number,
    // and becomes current.
    editor->lines()->cmdAdd_Click();
    ASSERT_EQ(editor->rsD.recordCount(), 2);
    EXPECT_EQ(text(*editor, 1, "ProductCode"), QStringLiteral(" "));
    EXPECT_EQ(text(*editor, 1, "Description"), QStringLiteral(" "));
    EXPECT_EQ(text(*editor, 1, "Taxable"), QStringLiteral("Y"));
    EXPECT_EQ(text(*editor, 1, "InvNomer"), editor->header(QStringLiteral("InvNomer")).toText());
    EXPECT_TRUE(editor->mbLineAdded);
    EXPECT_EQ(editor->rsD.currentRow(), 1);

    ASSERT_TRUE(editor->rsD.setCurrentRow(0));
    // Insert puts a blank line above the current row: it takes row 0 and the widget moves to row
    // 1.
    editor->lines()->cmdInsert_Click();
    ASSERT_EQ(editor->rsD.recordCount(), 3);
    EXPECT_EQ(editor->rsD.currentRow(), 0);
    EXPECT_EQ(text(*editor, 1, "ProductCode"), QStringLiteral("Widget"));
    EXPECT_TRUE(cell(*editor, 0, "ProductKey").isNull() || number(*editor, 0, "ProductKey") == 0);

    // Typing into the empty last line adds a line of this document.
    const int last = model(*editor).rowCount() - 1;
    ASSERT_TRUE(model(*editor).isNewRowLine(last));
    // setData on the new-row line appends a fourth record instead of editing an existing one.
    ASSERT_TRUE(model(*editor).setData(
        model(*editor).index(last, col(*editor, "ProductCode")), QStringLiteral("1003")));
    ASSERT_EQ(editor->rsD.recordCount(), 4);
    EXPECT_EQ(text(*editor, 3, "ProductCode"), QStringLiteral("Bolt"));
    EXPECT_EQ(text(*editor, 3, "InvNomer"), editor->header(QStringLiteral("InvNomer")).toText());
}

// F4 toggles the tax flag and adds one to the quantity.
TEST_F(SalesLinesTest, F4ActsOnTheCurrentCell)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    auto &lines = model(*editor);
    editor->grdDataGrid->setCurrentIndex(lines.index(0, col(*editor, "Taxable")));
    // F4 on the tax cell flips it, "Y" to "N" and back, and reports the key as handled.
    EXPECT_TRUE(editor->lines()->gridKey(Qt::Key_F4));
    EXPECT_EQ(text(*editor, 0, "Taxable"), QStringLiteral("N"));
    EXPECT_TRUE(editor->lines()->gridKey(Qt::Key_F4));
    EXPECT_EQ(text(*editor, 0, "Taxable"), QStringLiteral("Y"));
    editor->grdDataGrid->setCurrentIndex(lines.index(0, col(*editor, "Quantity")));
    // On the quantity cell F4 adds one, 1 to 2.
    EXPECT_TRUE(editor->lines()->gridKey(Qt::Key_F4));
    EXPECT_DOUBLE_EQ(number(*editor, 0, "Quantity"), 2);
    // A key with no action returns false.
    EXPECT_FALSE(editor->lines()->gridKey(Qt::Key_A));
}

// The warranty button opens the date picker on today for an empty date;
// a chosen day is the line's warranty, a closed picker changes nothing.
TEST_F(SalesLinesTest, WarrantyButtonTakesTheChosenDay)
{
    auto editor = openInvoice();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("1001")));
    const QDate chosen(2027, 3, 1);
    QDate offered;
    // The calendar is answered from inside its run: the offered date is kept, the chosen day set
    // and flag raised before it is accepted.
    responder.answerModal([&](QDialog &dialog) {
        auto &picker = static_cast<Calendar &>(dialog);
        offered = picker.TekDate();
        picker.setTekDate(Value(chosen));
        picker.flag = true;
        return int(QDialog::Accepted);
    });
    editor->lines()->buttonClicked(0, col(*editor, "Warranty"));
    // The offered day comes from the fixture's manual clock, since the warranty cell starts empty.
    EXPECT_EQ(offered, clock.now().date());
    EXPECT_EQ(cell(*editor, 0, "Warranty").toDateTime().date(), chosen);
    // A rejected picker leaves the chosen day in place.
    responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
    editor->lines()->buttonClicked(0, col(*editor, "Warranty"));
    EXPECT_EQ(cell(*editor, 0, "Warranty").toDateTime().date(), chosen);
}

} // namespace
