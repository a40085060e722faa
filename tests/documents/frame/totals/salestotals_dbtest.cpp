#include "documents/frame/documenteditor.h"

#include "controls/statusline.h"
#include "documents/frame/editorfixture.h"
#include "platform/grid/gridview.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <memory>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

class SalesTotalsTest : public tiz::test::EditorFixture
{
protected:

    // Invoice I1: 10 % discount, 3.00 shipping taxed at 8 %; its stored
    // totals and line amounts are stale (0).
    void storeInvoice()
    {
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse, DiscountProc, "
                           "Discount, Shipping, TaxRate, CalcTax, TaxShipping, SubTotal, Tax, Total, BalanceDue) "
                           "VALUES (1, 'I1', 0, 1, 1, 10, 0, 3, 8, 1, 1, 0, 0, 0, 0)"));
        const QList<QList<Value>> lines = {
            { Value("A"), Value("Y"), 2, 10.0, 0 },
            { Value("B"), Value("N"), 1, 5.0, 0 },
            { Value("S"), Value("Y"), 1, 1.0, 6 },
        };
        for (const QList<Value> &line : lines)
            // Amounts never computed (NULL): a document stored with its
            // amounts at 0 opens as stored, as one settled to 0 does.
            run(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Taxable, Quantity, "
                               "UnitPrice, Extention, ItemType, Warehouse) VALUES (1, 'I1', ?, ?, ?, ?, NULL, ?, 1)"),
                line);
    }

    std::unique_ptr<DocumentEditor> openStored() { return open(QStringLiteral("Invoice"), 1); }

    struct Shown
    {
        const char *discount, *subTotal, *tax, *total, *balanceDue;
    };
    static void expectBoxes(DocumentEditor &editor, const Shown &want)
    {
        EXPECT_EQ(editor.txtFields[12]->text(), QLatin1String(want.discount));
        EXPECT_EQ(editor.txtFields[13]->text(), QLatin1String(want.subTotal));
        EXPECT_EQ(editor.txtFields[16]->text(), QLatin1String(want.tax));
        EXPECT_EQ(editor.txtFields[17]->text(), QLatin1String(want.total));
        EXPECT_EQ(editor.txtFields[18]->text(), QLatin1String(want.balanceDue));
    }
    // As the user types: the box keeps the text until its row is written.
    static void type(DocumentEditor &editor, int box, const char *text)
    {
        editor.txtFields[box]->selectAll();
        editor.txtFields[box]->insert(QString::fromLatin1(text));
    }
    static QList<double> headerValues(DocumentEditor &editor)
    {
        QList<double> values;
        for (const char *column : { "Discount", "SubTotal", "Tax", "Tax2", "Total", "BalanceDue" })
            values << editor.header(QLatin1String(column)).toDouble();
        return values;
    }
    static QList<double> amounts(DocumentEditor &editor)
    {
        QList<double> values;
        const int column = editor.rsD.fieldIndex(QStringLiteral("Extention"));
        for (int row = 0; row < editor.rsD.recordCount(); ++row)
            values << editor.rsD.valueAt(row, column).toDouble();
        return values;
    }
};

// The load computes a stored document once: its boxes show the totals, the
// lines their amounts, and the document does not count as changed.
TEST_F(SalesTotalsTest, StoredDocumentLoadsWithComputedTotals)
{
    storeInvoice();
    auto editor = openStored();
    expectBoxes(*editor, { "-2.50", "22.50", "1.68", "27.18", "27.18" });
    EXPECT_EQ(amounts(*editor), (QList<double> { 20, 5, 25 }));
    const int subtotal = 2;
    EXPECT_EQ(editor->rsD.valueAt(subtotal, editor->rsD.fieldIndex(QStringLiteral("Quantity"))).toDouble(), 0);
    EXPECT_EQ(editor->rsD.valueAt(subtotal, editor->rsD.fieldIndex(QStringLiteral("Taxable"))).toText(),
              QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Discount")).toDouble(), -2.5);
    EXPECT_NEAR(editor->header(QStringLiteral("Total")).toDouble(), 27.18, 1e-9);
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
}

// A changed quantity moves the line, its subtotal and the header, as the
// full pass would; a header box read as it shows (grouped thousands).
TEST_F(SalesTotalsTest, ChangedLineAndBoxesMoveTheTotals)
{
    storeInvoice();
    auto editor = openStored();
    editor->rsD.setCurrentRow(1);
    ASSERT_TRUE(editor->rsD.setValue(QStringLiteral("Quantity"), Value(3000)));
    editor->RecalcAfterLineEdit(1);
    EXPECT_EQ(editor->rsD.currentRow(), 1);
    EXPECT_EQ(amounts(*editor), (QList<double> { 20, 15000, 15020 }));
    // Discount 1,502.00; base 20 - 1502 x 20 / 15020 = 18; tax 21 x 8 %.
    expectBoxes(*editor, { "-1,502.00", "13,518.00", "1.68", "13,522.68", "13,522.68" });
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    const QList<double> incremental = headerValues(*editor);
    editor->RecalcTotals();
    EXPECT_EQ(headerValues(*editor), incremental);
    EXPECT_EQ(amounts(*editor), (QList<double> { 20, 15000, 15020 }));

    // Percent 0 keeps the discount as its box shows it.
    type(*editor, 11, "0");
    expectBoxes(*editor, { "-1,502.00", "13,518.00", "1.68", "13,522.68", "13,522.68" });
    type(*editor, 14, "10");
    expectBoxes(*editor, { "-1,502.00", "13,518.00", "2.24", "13,530.24", "13,530.24" });
    // "Calc Tax" cleared: the tax stays as typed.
    editor->chkFields[0]->click();
    type(*editor, 16, "5");
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("13,533.00"));
}

// A box whose text changed without a pass of its own (its signals held, or
// the paid box, which moves no total when it changes) counts as it shows at
// the next line edit, as it does in the full pass.
TEST_F(SalesTotalsTest, BoxesChangedBetweenLineEditsCountAsTheyShowNow)
{
    storeInvoice();
    auto editor = openStored();
    const int quantity = editor->rsD.fieldIndex(QStringLiteral("Quantity"));
    const struct
    {
        int box;  // -1: the paid box, which takes `paid`; else its field takes `value`
        const char *paid;
        double value;  // the paid box: the number its text stands for
    } steps[] = {
        { -1, "10.00", 10 }, { 14, nullptr, 7.5 }, { 11, nullptr, 0 }, { -1, "1,000.25", 1000.25 },
        { -1, "abc", 0 }, { 15, nullptr, 8.25 }, { -1, " 8.25 ", 8.25 }, { 14, nullptr, 0 },
        { 12, nullptr, -3 }, { -1, "", 0 },
    };
    int lineQuantity = 3;
    double paid = 0, shipping = 3;
    for (const auto &step : steps) {
        QLineEdit *box = step.box < 0 ? editor->txtPaid : editor->txtFields[step.box];
        const QString before = box->text();
        {
            const QSignalBlocker held(box);
            if (step.box < 0)
                box->setText(QString::fromLatin1(step.paid));
            else
                ASSERT_TRUE(editor->setHeader(editor->headerColumnOfBox(step.box), Value(step.value)));
        }
        ASSERT_NE(box->text(), before) << step.box;
        ASSERT_TRUE(editor->rsD.setValueAt(1, quantity, Value(++lineQuantity)));
        editor->RecalcAfterLineEdit(1);
        if (step.box < 0)
            paid = step.value;
        else if (step.box == 14)
            shipping = step.value;
        const QList<double> incremental = headerValues(*editor);
        // Discount, SubTotal, Tax, Tax2, Total, BalanceDue; the total holds
        // the taxes rounded.
        EXPECT_NEAR(incremental[4] - incremental[1] - incremental[2] - incremental[3], shipping, 0.01);
        EXPECT_NEAR(incremental[4] - incremental[5], paid, 1e-9);
        const QList<double> lines = amounts(*editor);
        editor->RecalcTotals();
        EXPECT_EQ(headerValues(*editor), incremental) << step.box << ' ' << box->text().toStdString();
        EXPECT_EQ(amounts(*editor), lines) << step.box;
    }
    // Paid was emptied last: the balance is the total.
    EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(),
              editor->header(QStringLiteral("Total")).toDouble());
}

// A failure shows its reason; what was written before it stays and the
// next change recalculates again.
TEST_F(SalesTotalsTest, FailureShowsItsReasonAndTheNextChangeRunsAgain)
{
    storeInvoice();
    auto editor = openStored();
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    editor->rs.close();  // the boxes it empties recalculate and fail too
    const qsizetype shown = responder.messages().size();
    editor->rsD.setCurrentRow(0);
    ASSERT_TRUE(editor->rsD.setValue(QStringLiteral("Quantity"), Value(4)));
    editor->RecalcTotals();
    ASSERT_EQ(responder.messages().size(), shown + 1);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The document could not take its new totals."));
    EXPECT_EQ(amounts(*editor), (QList<double> { 40, 5, 45 }));
    EXPECT_TRUE(editor->grdDataGrid->updatesEnabled());
    editor->RecalcAfterLineEdit(0);
    EXPECT_EQ(responder.messages().size(), shown + 2);
}

TEST_F(SalesTotalsTest, PaidAmountLocksTheCustomer)
{
    storeInvoice();
    auto editor = openStored();
    EXPECT_TRUE(editor->cmdCustomer->isEnabled());
    editor->txtPaid->setText(QStringLiteral("0.00"));
    EXPECT_TRUE(editor->cmdCustomer->isEnabled());
    editor->txtPaid->setText(QStringLiteral("12.50"));
    EXPECT_FALSE(editor->cmdCustomer->isEnabled());
    EXPECT_FALSE(editor->txtCustomNomer->isEnabled());
    EXPECT_EQ(editor->statusLine()->Stext(), QStringLiteral("This Invoice was already paid"));
}

}  // namespace
