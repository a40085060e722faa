#include "documents/stockmove/stockmovefixture.h"

#include "core/values/fieldvalues.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>

using tiz::Value;
using tiz::documents::AssemblyEntry;
using tiz::documents::DocumentEditor;

namespace {

class AssemblyEntryTest : public tiz::test::StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        table = addItem({ "T-100", "Table", 12, 99, 40 });
        addItem({ "C-200", "Chair", 2, 20, 8 });  // not an assembly
    }
    void enterCode(DocumentEditor &e, const QString &code, const QString &description = {}, const QString &price = {})
    {
        header(e).txtProductName->setText(description);
        header(e).txtPrice->setText(price);
        header(e).txtProductNomer->setText(code);
        assembly(e).txtProductNomer_LostFocus();
    }
    std::int64_t table = 0;
};

// An assembly found by full name or bar code fills the boxes: its name,
// description, quantity 1, its sales price proposed as the price (not its
// cost); the amount follows.
TEST_F(AssemblyEntryTest, FoundByFullNameOrBarCode)
{
    for (const char *typed : { "Table", "T-100" }) {
        SCOPED_TRACE(typed);
        auto e = openOrder("WorkOrder");
        enterCode(*e, QLatin1String(typed));
        EXPECT_EQ(assembly(*e).mbAssemblyKey, table);
        EXPECT_EQ(header(*e).txtProductNomer->text(), QStringLiteral("Table"));
        EXPECT_EQ(header(*e).txtProductName->text(), QStringLiteral("about Table"));
        EXPECT_EQ(header(*e).txtQuantity->text(), QStringLiteral("1"));
        EXPECT_EQ(Module1::NumOrZero(Value(header(*e).txtPrice->text())), 99);
        EXPECT_EQ(Module1::NumOrZero(Value(header(*e).txtTotal->text())), 99);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_TRUE(responder.messages().isEmpty());
    }
}

// A code that is no assembly asks: "Quick Add" adds an assembly with the
// code, description and price as cost; "New Item" opens the item editor
// preset to an assembly (saved: its item; cancelled: the boxes cleared);
// closing the question clears the code.
TEST_F(AssemblyEntryTest, CodeThatIsNoAssembly)
{
    struct Case
    {
        const char *name;
        Answer answer;
        bool editorSaves;
        bool keeps;  // an assembly is chosen and the code stays
    };
    const Case cases[] = {
        { "quick add", Answer::QuickAdd, false, true },
        { "new item saved", Answer::Yes, true, true },
        { "new item cancelled", Answer::Yes, false, false },
        { "closed", Answer::Close, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto e = openOrder("WorkOrder");
        const QString code = QStringLiteral("Bench ") + QLatin1String(c.name);
        std::vector<tiz::core::AddNewRequest> opened;
        tiz::core::AddNewEditors::install(QStringLiteral("ProduDet"), [&](const tiz::core::AddNewRequest &request) {
            opened.push_back(request);
            if (!c.editorSaves)
                return tiz::core::AddNewResult {};
            const std::int64_t key = addItem({ "B-1", "Bench made", 12, 0, 7 });
            return tiz::core::AddNewResult { true, std::int32_t(key), QStringLiteral("Bench made") };
        });
        answerQuestion(c.answer, "New Item");
        enterCode(*e, code, QStringLiteral("a long bench"), QStringLiteral("15"));
        if (c.answer == Answer::Yes) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].name, code);
            EXPECT_EQ(opened[0].itemKind, 12);
            EXPECT_EQ(opened[0].description, QStringLiteral("a long bench"));
            EXPECT_EQ(opened[0].cost.value_or(-1), 15);
        } else {
            EXPECT_TRUE(opened.empty());
        }
        if (c.answer == Answer::QuickAdd) {
            const Value added = scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE FullName = ?"
                                                      " AND ProdType = 12 AND YourCost = 15"),
                                       { code });
            ASSERT_FALSE(added.isEmptyOrNull());
            EXPECT_EQ(assembly(*e).mbAssemblyKey, added.toInteger());
            EXPECT_EQ(header(*e).txtProductNomer->text(), code);
        } else if (c.editorSaves) {
            EXPECT_EQ(header(*e).txtProductNomer->text(), QStringLiteral("Bench made"));
            EXPECT_GT(assembly(*e).mbAssemblyKey, 0);
        } else {
            EXPECT_EQ(assembly(*e).mbAssemblyKey, 0);
            EXPECT_TRUE(header(*e).txtProductNomer->text().isEmpty());
            EXPECT_TRUE(header(*e).txtProductName->text().isEmpty());
        }
        EXPECT_EQ(assembly(*e).mbAssemblyKey > 0, c.keeps);
    }
}

// A failing look-up is reported and leaves pbNeedSave as it was.
TEST_F(AssemblyEntryTest, FailureLeavesTheSaveFlag)
{
    auto e = openOrder("WorkOrder");
    e->pbNeedSave = true;
    run(QStringLiteral("DROP TABLE ProductSet"));
    run(QStringLiteral("ALTER TABLE Product RENAME TO ProductGone"));
    enterCode(*e, QStringLiteral("Table"));
    EXPECT_TRUE(e->pbNeedSave);
    EXPECT_FALSE(responder.messages().isEmpty());
    EXPECT_EQ(assembly(*e).mbAssemblyKey, 0);
}

// The assembly's quantity carries every line: new / old exactly, so going
// back restores the quantities; from 0 or an empty box nothing changes.
TEST_F(AssemblyEntryTest, QuantityRescalesEveryLine)
{
    struct Case
    {
        const char *from;
        const char *to;
        double factor;
    };
    const Case cases[] = { { "1", "3", 3 }, { "3", "1", 1.0 / 3 }, { "0", "5", 1 }, { "", "5", 1 }, { "2", "2", 1 } };
    const double quantities[] = { 1, 0.7, 3, 2.5 };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        auto e = openOrder("WorkOrder");
        for (int row = 0; row < 4; ++row) {
            if (row >= e->rsD.recordCount())
                e->rsD.insertNew(e->rsD.recordCount());
            e->rsD.setValueAt(row, col(*e, "ProductCode"), QStringLiteral("L%1").arg(row));
            e->rsD.setValueAt(row, col(*e, "Quantity"), quantities[row]);
            e->rsD.setValueAt(row, col(*e, "UnitPrice"), 2.0);
        }
        header(*e).txtQuantity->setText(QLatin1String(c.from));
        assembly(*e).txtQuantity_GotFocus();
        header(*e).txtQuantity->setText(QLatin1String(c.to));
        assembly(*e).txtQuantity_LostFocus();
        // Each line's amount is rounded to the cent; the subtotal is their sum.
        double sum = 0;
        for (int row = 0; row < 4; ++row) {
            EXPECT_DOUBLE_EQ(cell(*e, row, "Quantity").toDouble(), quantities[row] * c.factor) << row;
            const double amount = cell(*e, row, "Extention").toDouble();
            if (c.factor != 1) {
                EXPECT_NEAR(amount, quantities[row] * c.factor * 2, 0.005) << row;
            }
            sum += amount;
        }
        if (c.factor != 1) {
            EXPECT_NEAR(e->header(QStringLiteral("SubTotal")).toDouble(), sum, 1e-9);
        }
    }
    // There and back: the quantities as they were, to the last digit.
    auto e = openOrder("WorkOrder");
    e->rsD.setValueAt(0, col(*e, "Quantity"), 0.7);
    ASSERT_TRUE(AssemblyEntry::rescaleLines(e->rsD, 1, 3));
    ASSERT_TRUE(AssemblyEntry::rescaleLines(e->rsD, 3, 1));
    EXPECT_EQ(cell(*e, 0, "Quantity").toDouble(), 0.7);
}

}  // namespace
