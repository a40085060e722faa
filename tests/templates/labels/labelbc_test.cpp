// The label wizard: its defaults in whole twips, the bounds and rules of its
// boxes, the symbology options and what it hands to the preview.

#include "support/scriptedresponder.h"
#include "templates/barcodes/clsbarcode.h"
#include "templates/labels/labelbc.h"
#include "templates/labels/labelsample.h"
#include "templates/labels/labelsheetviewer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Each test gets a scripted responder that answers the wizard's message and font dialogs, and a
// wizard loaded in SetUp.
class LabelWizardTest : public ::testing::Test
{
protected:
    // Letter is 11 × 8.5 inches, which at 1440 twips an inch is 15840 × 12240. With no margins the
    // printable area is the whole page.
    void SetUp() override
    {
        // A Letter page without margins: 15840 twips high, 12240 wide.
        wizard.printer().setPageSize(QPageSize(QPageSize::Letter));
        wizard.printer().setPageMargins(QMarginsF(0, 0, 0, 0));
        wizard.pbProductCode = QStringLiteral("ABC-1");
        wizard.pbInvDescription = QStringLiteral("Blue widget");
        wizard.pbSalesPrice = QStringLiteral("12.50");
        // The product fields are set before Form_Load because the tests expect the loaded boxes
        // and encoded data to show them.
        wizard.Form_Load();
    }
    test::ScriptedResponder responder;
    LabelBC wizard;
};

TEST_F(LabelWizardTest, OpensWithItsDefaultsInWholeTwipsAndCode39WithItsCheckCharacter)
{
    // Millimetres become twips at 56.7 a millimetre: 60 mm gives 3402, 40 mm gives 2268 and 20 mm
    // gives 1134.
    EXPECT_EQ(wizard.mbLWidth, 3402);
    EXPECT_EQ(wizard.mbLHeight, 2268);
    EXPECT_EQ(wizard.mbBWidth, 2268);
    EXPECT_EQ(wizard.mbBHeight, 1134);
    EXPECT_TRUE(wizard.optBarCode[6]->isChecked());
    EXPECT_EQ(wizard.TypeOfBarCode, 3);
    EXPECT_EQ(wizard.pbDataCodeN, QStringLiteral("ABC-1"));
    // The sales price is shown with one blank on each side.
    EXPECT_EQ(wizard.txtSalesPrice->text(), QStringLiteral(" 12.50 "));
    EXPECT_EQ(wizard.fontTarget(), wizard.txtDescription);

    // Options 6 and 11 both give type 3. They differ only in the check-character flag passed to
    // BarEncode, so two encoders give the expected patterns for comparison.
    clsBarCode withCheck, without;
    EXPECT_EQ(wizard.strDataToEncode, withCheck.BarEncode(QStringLiteral("ABC-1"), 3, true, false));
    wizard.optBarCode[11]->click();
    EXPECT_EQ(wizard.TypeOfBarCode, 3);
    EXPECT_EQ(wizard.strDataToEncode, without.BarEncode(QStringLiteral("ABC-1"), 3, false, false));
    EXPECT_NE(wizard.strDataToEncode, withCheck.BarEncode(QStringLiteral("ABC-1"), 3, true, false));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(LabelWizardTest, SizesAreBoundedToTenMillimetresAndThePrintableHeight)
{
    const struct
    {
        const char *typed;
        const char *shown;
        int twips;
    } cases[] = {{"5", "10", 567}, {"500", "279.37", 15840}, {"45.5", "45.5", 2580}};
    for (const auto &c : cases) {
        // SCOPED_TRACE tags any failure with the typed text, so the failing case can be told
        // apart.
        SCOPED_TRACE(c.typed);
        wizard.txtLabelHeight->setText(QLatin1String(c.typed));
        wizard.RefreshLabel();
        EXPECT_EQ(wizard.txtLabelHeight->text(), QLatin1String(c.shown));
        EXPECT_EQ(wizard.mbLHeight, c.twips);
    }
}

TEST_F(LabelWizardTest, MarginAndQuantityRulesWhenTheirBoxesAreLeft)
{
    // A margin of 0 is shown as 0 while mbMargin takes 3. Text that is not a number becomes 1 both
    // in the box and in mbMargin.
    wizard.txtMargin->setText(QStringLiteral("0"));
    wizard.txtMargin_LostFocus();
    EXPECT_EQ(wizard.txtMargin->text(), QStringLiteral("0"));
    EXPECT_EQ(wizard.mbMargin, 3);
    wizard.txtMargin->setText(QStringLiteral("x"));
    wizard.txtMargin_LostFocus();
    EXPECT_EQ(wizard.txtMargin->text(), QStringLiteral("1"));
    EXPECT_EQ(wizard.mbMargin, 1);

    wizard.txtQuantity->setText(QStringLiteral("3"));
    // Ticking two columns raises an odd quantity of 3 to 4, so both columns are filled.
    wizard.chkTwoCol->setChecked(true);
    EXPECT_EQ(wizard.txtQuantity->text(), QStringLiteral("4"));
    wizard.txtQuantity->setText(QStringLiteral("1"));
    // With a quantity of 1, leaving the box clears two columns, and later ticks are undone at
    // once. A quantity that is not a number becomes 1.
    wizard.txtQuantity_LostFocus();
    EXPECT_FALSE(wizard.chkTwoCol->isChecked());
    wizard.chkTwoCol->setChecked(true);  // one label: no second column
    EXPECT_FALSE(wizard.chkTwoCol->isChecked());
    wizard.txtQuantity->setText(QStringLiteral("many"));
    wizard.txtQuantity_LostFocus();
    EXPECT_EQ(wizard.txtQuantity->text(), QStringLiteral("1"));
}

TEST_F(LabelWizardTest, BarsLargerThanTheLabelShrinkInsideItsMargins)
{
    // A bar height of 50 mm on the 40 mm label is brought down to 30 mm, which is 30 × 56.7 = 1701
    // twips. A bar length of 70 mm on the 60 mm label is brought down to 50 mm.
    wizard.txtBarCodeHeight->setText(QStringLiteral("50"));
    wizard.txtBarCodeHeight_LostFocus();
    EXPECT_EQ(wizard.txtBarCodeHeight->text(), QStringLiteral("30"));
    EXPECT_EQ(wizard.mbBHeight, 1701);
    wizard.txtBarCodeLength->setText(QStringLiteral("70"));
    wizard.txtBarCodeLength_LostFocus();
    EXPECT_EQ(wizard.txtBarCodeLength->text(), QStringLiteral("50"));

    const QString pattern = wizard.strDataToEncode;
    // Turning the bars off zeroes the bar height but leaves the encoded pattern as it was.
    wizard.chkWBarCode->click();
    EXPECT_EQ(wizard.mbBHeight, 0);
    EXPECT_EQ(wizard.strDataToEncode, pattern);
    // 2268 twips across 105 modules is 21.6, expected as 21.
    EXPECT_EQ(LabelSample::moduleTwips(2268, 105), 21);
}

// The label row must fit across the page: 12240 twips wide here.
TEST_F(LabelWizardTest, ALabelTooLongForTheWidthIsShortenedWithAMessage)
{
    const struct
    {
        bool twoColumns;
        const char *typed;
        const char *shown;
    } cases[] = {{false, "250", "196.47"}, {true, "100", "89.42"}, {true, "80", "80"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        wizard.txtQuantity->setText(QStringLiteral("4"));
        wizard.chkTwoCol->setChecked(c.twoColumns);
        const qsizetype before = responder.messages().size();
        // An OK answer is queued only for the cases that expect the message, since the responder
        // needs one answer for each dialog asked.
        if (QLatin1String(c.shown) != QLatin1String(c.typed))
            responder.answerMessage(ui::vbOK);
        wizard.txtLabelLength->setText(QLatin1String(c.typed));
        wizard.txtLabelLength_LostFocus();
        EXPECT_EQ(wizard.txtLabelLength->text(), QLatin1String(c.shown));
        if (QLatin1String(c.shown) != QLatin1String(c.typed))
            EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The too large label"));
        else
            EXPECT_EQ(responder.messages().size(), before);
    }
}

TEST_F(LabelWizardTest, FontAppliesToTheBoxThatHadTheFocusLastAndPrintHandsTheSheetOver)
{
    // The description box is the font target after loading, so the chosen font lands there.
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    responder.answerFont(chosen);
    wizard.cmdFont_Click();
    // A cancelled font dialog comes back empty, and the description font is expected to stay at
    // 14-point bold.
    responder.answerFont(std::nullopt);  // cancel: nothing changes
    wizard.cmdFont_Click();

    std::optional<LabelSheetSpec> handed;
    // The viewer hook captures the sheet instead of showing it. It is reset to empty afterwards so
    // later tests do not call into this lambda and its dead references.
    setLabelSheetViewer([&](const LabelSheetSpec &sheet, QPrinter &, QWidget *) { handed = sheet; });
    wizard.txtQuantity->setText(QStringLiteral("6"));
    wizard.chkWShape->setChecked(true);
    wizard.cmdPrint_Click();
    setLabelSheetViewer({});
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->descriptionFont.name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(handed->descriptionFont.size, 14);
    EXPECT_TRUE(handed->descriptionFont.bold);
    // The price font was never the target and keeps its 8.25 points.
    EXPECT_EQ(handed->priceFont.size, 8.25);
    EXPECT_EQ(handed->quantity, QStringLiteral("6"));
    EXPECT_TRUE(handed->withoutShape);
    EXPECT_EQ(handed->description, QStringLiteral("Blue widget"));
    EXPECT_EQ(handed->strDataToEncode, wizard.strDataToEncode);
    EXPECT_EQ(handed->mbLWidth, 3402);
}

}  // namespace
