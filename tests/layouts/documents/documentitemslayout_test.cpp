// The item table: rows and their rules, wrapped descriptions, the column
// switches and the page break that repeats the head with the page-number
// line.

#include "layoutfixture.h"

using namespace tiz;
using namespace tiz::layouts;

namespace {

// Adds no members. The fixture supplies the paper, the measurer and every lookup used here.
class DocumentItemsLayoutTest : public test::LayoutFixture
{
};

// Font3Color sets the colour of the page-number line. The test checks that the colour reaches page
// 2, that page 1 has no page line, and where the head and the rows start again after the break.
TEST_F(DocumentItemsLayoutTest, RowsThatReachTheBottomContinueUnderARepeatedHead)
{
    set("Font3Color", QStringLiteral("255"));
    // layOut answers the last page, so a result of 2 means the sixty rows needed exactly one
    // break.
    const int pages = layOut(document("Invoice", QStringLiteral("INV-60"), 60));
    ASSERT_EQ(pages, 2);
    // 28 rows of 340 fit below 4200 on Letter; the 29th opens page 2.
    EXPECT_EQ(text(QStringLiteral("Line 28"))->page, 1);
    const print::PageTextItem *next = text(QStringLiteral("Line 29"));
    EXPECT_EQ(next->page, 2);
    // The first row on page 2 sits 50 below the repeated head's closing rule at 650. This matches
    // the 50 below 4200 that rows get on page 1.
    EXPECT_EQ(next->top, 700 + 700);
    // Descriptions start 1575 from the margin while product codes print. The switches test shows
    // they move to 75 under Check0.
    EXPECT_EQ(next->left, 700 + 1575);

    // Every non-empty text on page 1 is checked, and a failure prints the offending text.
    for (const QString &shown : textsOn(1))
        EXPECT_FALSE(shown.contains(QStringLiteral("Page"))) << shown.toStdString();
    // The page argument limits the search to page 2.
    const print::PageTextItem *number = text(QStringLiteral("Invoice # INV-60      Page  2"), 2);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->foreColor, 255);
    // The repeated head's captions start 300 below the margin, where LayoutTop stands after the
    // page-number line.
    EXPECT_EQ(text(QStringLiteral("Description:"), 2)->top, 700 + 300);
    // Two full-width rules, at 250 and 650 below the margin, frame the repeated head on page 2.
    EXPECT_TRUE(hasRule(700, 10450, 700 + 250, 2));
    EXPECT_TRUE(hasRule(700, 10450, 700 + 650, 2));
    // The totals follow the last row on page 2.
    EXPECT_EQ(text(QStringLiteral("Total:"))->page, 2);
    // 60 − 28 = 32 rows of 340 fill page 2 from 650, so the block starts at 650 + 10880. Total
    // sits 1225 below that, giving 700 + 12755 = 13455.
    EXPECT_EQ(text(QStringLiteral("Total:"))->top, 700 + 650 + 32 * 340 + 1225);
}

// A CR LF in a description makes the row one line taller. Dividers are drawn once per printed
// line, and the row rule is drawn only under the last line.
TEST_F(DocumentItemsLayoutTest, AWrappedDescriptionKeepsItsDividersAndItsRuleUnderTheLastLine)
{
    // No row count is given, so the pushed row is the first and its line starts at 4200.
    FixedDocument doc = document("Invoice", QStringLiteral("INV-1"));
    doc.lines.push_back(line(QStringLiteral("A1"), QStringLiteral("first\r\nsecond")));
    layOut(doc);
    // The CR LF leaves a trailing blank on the first line and a leading blank on the second. Each
    // line's text sits 50 below that line's top.
    EXPECT_EQ(text(QStringLiteral("first "))->top, 700 + 4200 + 50);
    EXPECT_EQ(text(QStringLiteral(" second"))->top, 700 + 4200 + 50 + 340);
    std::vector<double> rowRules, codeDividers;
    // Among pen-1 shapes with a length, horizontal ones are row rules and vertical ones at 1515
    // are the divider just left of the descriptions.
    for (const print::PageShapeItem &shape : visibleLines(1)) {
        if (shape.y1 == shape.y2)
            rowRules.push_back(shape.y1);
        else if (shape.x1 == 700 + 1515)
            codeDividers.push_back(shape.y1);
    }
    // There is only one rule, at 4200 + 2 × 340 = 4880, and none between the wrapped lines.
    EXPECT_EQ(rowRules, std::vector<double>({700 + 4200 + 680}));
    // One divider per printed line, each starting at its own line top: 4200, then 4200 + 340.
    EXPECT_EQ(codeDividers, std::vector<double>({700 + 4200, 700 + 4200 + 340}));
}

TEST_F(DocumentItemsLayoutTest, SwitchesEmptyColumnsAndRemoveDividersAndRules)
{
    const struct
    {
        const char *name;
        const char *key;
        int rowDividers;   // visible row dividers of one row of one line
        int rowRules;      // visible rules under rows
        int headDividers;  // visible dividers of the first head
        bool codes, tax, extension;
        // This is the description's left edge measured from the margin.
        double descriptionX;
    } cases[] = {
        {"none", nullptr, 5, 1, 5, true, true, true, 1575},
        {"Check0", "Check0", 4, 1, 4, false, true, true, 75},
        {"Check1", "Check1", 4, 1, 4, true, false, true, 1575},
        {"Check2", "Check2", 4, 1, 4, true, true, false, 1575},
        {"Check5", "Check5", 0, 1, 5, true, true, true, 1575},
        {"Check6", "Check6", 5, 0, 5, true, true, true, 1575},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the settings both carry over between iterations, so they are cleared before
        // every case.
        list.clear();
        settingsEntries.clear();
        if (c.key)
            set(c.key, QStringLiteral("1"));
        FixedDocument doc = document("Invoice", QStringLiteral("INV-1"));
        LayoutRow row = line(QStringLiteral("A1"), QStringLiteral("Widget"));
        // Taxable "Y" gives the tax column a text whose presence can be checked.
        row.set(QStringLiteral("Taxable"), Value(QStringLiteral("Y")));
        doc.lines.push_back(row);
        layOut(doc);
        int rowDividers = 0, rowRules = 0, headDividers = 0;
        // On page 1, horizontal pen-1 lines count as rules and all others count as dividers.
        // Check5 removes every row divider, and Check6 removes the row rule.
        for (const print::PageShapeItem &shape : visibleLines(1))
            (shape.y1 == shape.y2 ? rowRules : rowDividers) += 1;
        // Vertical pen-2 lines starting 3800 below the margin are the first head's dividers.
        // Check5 and Check6 leave all five of them.
        for (const print::PageShapeItem &shape : visibleLines(2))
            headDividers += shape.x1 == shape.x2 && shape.y1 == 700 + 3800 ? 1 : 0;
        EXPECT_EQ(rowDividers, c.rowDividers);
        EXPECT_EQ(rowRules, c.rowRules);
        EXPECT_EQ(headDividers, c.headDividers);
        EXPECT_EQ(text(QStringLiteral("A1")) != nullptr, c.codes);
        EXPECT_EQ(text(QStringLiteral("Product Code:")) != nullptr, c.codes);
        EXPECT_EQ(text(QStringLiteral("Y")) != nullptr, c.tax);
        EXPECT_EQ(text(QStringLiteral("3.00")) != nullptr, c.extension);
        EXPECT_EQ(text(QStringLiteral("Extention:")) != nullptr, c.extension);
        // Only Check0 moves the description, to 75, where the code column stood.
        EXPECT_EQ(text(QStringLiteral("Widget"))->left, 700 + c.descriptionX);
        // Unit price and quantity keep lefts of 8430 and 7200 under every switch.
        EXPECT_EQ(text(QStringLiteral("1.50"))->left, 700 + 8430);
        EXPECT_EQ(text(QStringLiteral("2"))->left, 700 + 7200);
    }
}

// Under Check10, a row whose ItemComments is non-blank prints that text instead of its
// description. Comments made only of blanks, or missing comments, leave the description in place.
TEST_F(DocumentItemsLayoutTest, UseCommentPrintsTheItemsCommentsWhereThereAreAny)
{
    set("Check10", QStringLiteral("1"));
    FixedDocument doc = document("Invoice", QStringLiteral("INV-1"));
    LayoutRow commented = line(QStringLiteral("A1"), QStringLiteral("Plain one"));
    commented.set(QStringLiteral("ItemComments"), Value(QStringLiteral("From the item")));
    LayoutRow blank = line(QStringLiteral("A2"), QStringLiteral("Plain two"));
    blank.set(QStringLiteral("ItemComments"), Value(QStringLiteral("   ")));
    doc.lines = {commented, blank, line(QStringLiteral("A3"), QStringLiteral("Plain three"))};
    layOut(doc);
    EXPECT_NE(text(QStringLiteral("From the item")), nullptr);
    EXPECT_EQ(text(QStringLiteral("Plain one")), nullptr);
    EXPECT_NE(text(QStringLiteral("Plain two")), nullptr);
    EXPECT_NE(text(QStringLiteral("Plain three")), nullptr);
}

// A Serialized header makes an invoice print DescriptionS in place of Description, while a
// purchase order keeps Description.
TEST_F(DocumentItemsLayoutTest, SerializedDocumentsPrintTheSerialDescription)
{
    for (const char *kind : {"Invoice", "POrder"}) {
        SCOPED_TRACE(kind);
        // Only the list is cleared, because this test sets no settings.
        list.clear();
        FixedDocument doc = document(kind, QStringLiteral("N-1"));
        doc.header.set(QStringLiteral("Serialized"), Value(1));
        LayoutRow row = line(QStringLiteral("A1"), QStringLiteral("Widget"));
        row.set(QStringLiteral("DescriptionS"), Value(QStringLiteral("Widget; Serial #77")));
        doc.lines.push_back(row);
        layOut(doc);
        // kind is a C string, so it is compared through QLatin1String.
        const bool purchaseOrder = QLatin1String(kind) == QLatin1String("POrder");
        EXPECT_EQ(text(QStringLiteral("Widget")) != nullptr, purchaseOrder);
        EXPECT_EQ(text(QStringLiteral("Widget; Serial #77")) != nullptr, !purchaseOrder);
    }
}

}  // namespace
