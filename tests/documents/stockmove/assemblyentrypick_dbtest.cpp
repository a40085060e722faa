/*
 * Tests the assembly picker button on a work order and the composition load behind it. A chosen
 * assembly fills the header boxes, and if the user answers Yes to the composition question its
 * components replace the grid lines. SetUp builds two assemblies (kind 12), the table with two
 * components and the shelf with none, plus the part items. Each test installs a picker answer,
 * queues a message answer, clicks the button, then compares the header and grid. storedRows shows
 * that nothing reaches Invoice, InvoiceDetail or ProductSet before Save.
 */
#include "documents/stockmove/stockmovefixture.h"

#include "core/values/fieldvalues.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

using tiz::test::OrderLine;

// The prompt is matched by exact text, so any change to the wording in the editor must be made
// here too.
const QString kCompositionQuestion
    = QStringLiteral("Do you want to use composition of the inventory assembly from product properties?");

class AssemblyPickTest : public tiz::test::StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        // If the base SetUp failed fatally, the helpers below would run against an unusable
        // database, so stop here.
        if (HasFatalFailure())
            return;
        // Prompts that get no queued answer are answered OK, so informational messages never block
        // a test.
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        // Later checks show the table's 99 proposed as the header price, while the legs and tops
        // enter the lines at 2.5 and 20.
        table = addItem({ "T-100", "Table", 12, 99, 40 });
        shelf = addItem({ "SH-1", "Shelf", 12, 50, 15 });
        leg = addItem({ "L-1", "Leg", 2, 5, 2.5 });
        top = addItem({ "P-1", "Top", 4, 30, 20 });
        screw = addItem({ "S-1", "Screw", 2, 1, 0.5 });
        // Per table made: 2 legs and 3 tops; the shelf gets no components, so picking it must ask
        // nothing.
        addComponent(table, leg, 2);
        addComponent(table, top, 3);
    }
    // Only messages from index from onward count, so prompts raised before the action under test
    // are ignored.
    bool prompted(size_t from, const QString &prompt) const
    {
        for (qsizetype i = qsizetype(from); i < responder.messages().size(); ++i)
            if (responder.messages()[i].prompt == prompt)
                return true;
        return false;
    }
    struct Line
    {
        std::int64_t item;
        const char *name;
        double quantity, price;
        int kind;
    };
    // The ASSERT on the row count returns from this helper only, so the calling test still runs
    // its later checks. For the table's composition the SubTotal expected is 2 × 2.5 + 3 × 20 =
    // 65.
    static void expectLines(DocumentEditor &e, const std::vector<Line> &expected)
    {
        ASSERT_EQ(e.rsD.recordCount(), int(expected.size()));
        double sum = 0;
        for (int row = 0; row < int(expected.size()); ++row) {
            SCOPED_TRACE(row);
            const Line &l = expected[size_t(row)];
            EXPECT_EQ(cell(e, row, "ProductKey").toInteger(), l.item);
            EXPECT_EQ(cell(e, row, "ProductCode").toText(), QLatin1String(l.name));
            EXPECT_EQ(cell(e, row, "Description").toText(), QStringLiteral("about ") + QLatin1String(l.name));
            EXPECT_EQ(cell(e, row, "Taxable").toText(), QStringLiteral("N"));
            EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(e, row, "Quantity")), l.quantity);
            EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(e, row, "UnitPrice")), l.price);
            EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(e, row, "Extention")), l.quantity * l.price);
            EXPECT_EQ(cell(e, row, "ItemType").toInteger(), l.kind);
            sum += l.quantity * l.price;
        }
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(Module1::FieldNum(e.header(QStringLiteral("SubTotal")))), sum);
    }
    std::int64_t storedRows()
    {
        // The sum of three table counts is taken before and after, so any row written by a pick
        // shows up as a difference.
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Invoice) + (SELECT COUNT(*) FROM InvoiceDetail)"
                                     " + (SELECT COUNT(*) FROM ProductSet)"))
            .toInteger();
    }
    std::int64_t table = 0, shelf = 0, leg = 0, top = 0, screw = 0;
};

// The assembly button lists assemblies only, positioned on the current
// one; the chosen assembly fills the boxes, and its composition, when the
// user agrees, replaces the lines: 2 legs and 3 tops at their costs, not
// taxable, the totals following. No keeps the lines; an assembly without
// components asks nothing. Nothing is stored.
TEST_F(AssemblyPickTest, PickedAssemblyOffersItsComposition)
{
    struct Case
    {
        const char *what;
        std::int64_t *assembly;
        // With 0 no answer is queued, and the composition question must then not appear at all.
        int answer;  // 0: not asked
        bool replaced;
    };
    const Case cases[] = {
        { "Yes", &table, tiz::ui::vbYes, true },
        { "No", &table, tiz::ui::vbNo, false },
        { "no components", &shelf, 0, false },
    };
    // Taken once, it is compared after all cases, so no case may store anything.
    const std::int64_t before = storedRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto e = openOrder("WorkOrder", -1, true);
        // The screw line stands for existing work that a No answer, or an assembly without
        // components, must leave in place.
        setLines(*e, { { "S-1", 4, 0.5, screw } });
        for (int row = 0; row < e->rsD.recordCount(); ++row)
            e->rsD.setValueAt(row, col(*e, "Description"), QStringLiteral("about S-1"));
        asked.clear();
        pickerAnswers(int(*c.assembly));
        // The answer is queued before the click because the question is asked during the click.
        if (c.answer)
            responder.answerMessage(c.answer);
        const size_t from = size_t(responder.messages().size());
        header(*e).cmdProductM->click();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].regim, QStringLiteral("Product"));
        // Type 12 restricts the list to assemblies, and parent 0 means no assembly was current
        // yet.
        EXPECT_EQ(asked[0].type, 12);
        EXPECT_EQ(asked[0].parent, 0);
        EXPECT_EQ(prompted(from, kCompositionQuestion), c.answer != 0);
        EXPECT_EQ(assembly(*e).mbAssemblyKey, *c.assembly);
        const QString name = *c.assembly == table ? QStringLiteral("Table") : QStringLiteral("Shelf");
        EXPECT_EQ(header(*e).txtProductNomer->text(), name);
        EXPECT_EQ(header(*e).txtProductName->text(), QStringLiteral("about ") + name);
        EXPECT_EQ(header(*e).txtQuantity->text(), QStringLiteral("1"));
        // The price proposed is the assembly's sales price.
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(Value(header(*e).txtPrice->text())), *c.assembly == table ? 99 : 50);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        if (c.replaced)
            expectLines(*e, { { leg, "Leg", 2, 2.5, 2 }, { top, "Top", 3, 20, 4 } });
        else
            expectLines(*e, { { screw, "S-1", 4, 0.5, 2 } });
        // A second pick positions the picker on the assembly chosen.
        asked.clear();
        // The picker now returns nothing, which must leave the chosen assembly as it was.
        pickerAnswers(0);
        header(*e).cmdProductM->click();
        ASSERT_EQ(asked.size(), 1u);
        // Parent carries the current assembly's key, which positions the picker on it.
        EXPECT_EQ(asked[0].parent, *c.assembly);
        EXPECT_EQ(assembly(*e).mbAssemblyKey, *c.assembly);
    }
    EXPECT_EQ(storedRows(), before);
}

// The components for a quantity made (0 counts 1); an assembly on hold is
// said to be inactive and is still taken.
TEST_F(AssemblyPickTest, CompositionForAQuantityAndAnAssemblyOnHold)
{
    auto e = openOrder("WorkOrder", -1, true);
    // Quantity 4 loads 8 legs and 12 tops, 0 is treated as 1 (2 and 3), and 0.5 loads 1 leg and
    // 1.5 tops.
    for (const auto &[quantity, factor] : { std::pair { 4.0, 4.0 }, std::pair { 0.0, 1.0 }, std::pair { 0.5, 0.5 } }) {
        SCOPED_TRACE(quantity);
        responder.answerMessage(tiz::ui::vbYes);
        // The return value counts the lines loaded, and each call replaces the previous lines, so
        // the grid holds 2 rows each time.
        EXPECT_EQ(assembly(*e).LoadCompositionFromItem(std::int32_t(table), quantity), 2);
        expectLines(*e, { { leg, "Leg", 2 * factor, 2.5, 2 }, { top, "Top", 3 * factor, 20, 4 } });
    }
    EXPECT_EQ(assembly(*e).LoadCompositionFromItem(std::int32_t(shelf), 1), 0);
    // HoldSales = 1 puts the shelf on hold. Picking it still succeeds, and because it has no
    // components the table's 2 lines stay.
    run(QStringLiteral("UPDATE Product SET HoldSales = 1 WHERE ProductKey = ?"), { Value(qint64(shelf)) });
    pickerAnswers(int(shelf));
    const size_t from = size_t(responder.messages().size());
    header(*e).cmdProductM->click();
    EXPECT_TRUE(prompted(from, QStringLiteral("This Product is placed on inactivite status!")));
    EXPECT_EQ(assembly(*e).mbAssemblyKey, shelf);
    EXPECT_EQ(e->rsD.recordCount(), 2);
}

}  // namespace

namespace {

// On a stored work order the composition replaces the stored lines too:
// saved, the order holds the components only.
TEST_F(AssemblyPickTest, CompositionReplacesAStoredOrdersLines)
{
    const std::int64_t yard = addLocation(QStringLiteral("Yard"));
    const std::int64_t key = addOrder(QStringLiteral("wo000070"), 2, Value(qint64(yard)), Value(0));
    // The three stored screw lines must all be gone once the composition has been saved.
    for (const char *code : { "S-1", "S-1", "S-1" })
        addLine(QStringLiteral("wo000070"), QLatin1String(code), 5, 0.5);
    auto e = openOrder("WorkOrder", key, true);
    ASSERT_EQ(e->rsD.recordCount(), 3);
    header(*e).txtProductNomer->setText(QStringLiteral("Table"));
    assembly(*e).txtProductNomer_LostFocus();
    responder.answerMessage(tiz::ui::vbYes);
    ASSERT_EQ(assembly(*e).LoadCompositionFromItem(std::int32_t(table), 1), 2);
    // Saving needs a destination. On failure, the last prompt is printed to explain why.
    chooseDestination(*e, "Yard");
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const auto stored = rows(QStringLiteral("SELECT ProductKey, Quantity, UnitPrice, Taxable FROM InvoiceDetail"
                                            " WHERE InvNomer = 'wo000070' ORDER BY InvDetKey"));
    // Only the two component rows remain, so the save deleted the order's earlier lines.
    ASSERT_EQ(stored.size(), 2u);
    const std::pair<std::int64_t, double> expected[] = { { leg, 2 }, { top, 3 } };
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(stored[i][0].toInteger(), expected[i].first) << i;
        EXPECT_DOUBLE_EQ(stored[i][1].toDouble(), expected[i].second) << i;
        EXPECT_EQ(stored[i][3].toText(), QStringLiteral("N")) << i;
    }
    EXPECT_DOUBLE_EQ(stored[0][2].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(stored[1][2].toDouble(), 20);
}

}  // namespace
