// The bar-code dialog filled from an element and the element it sets when
// closed with OK; the option of a symbology word.
#include "templates/designer/properties/barcodeoptions.h"
#include "templates/designer/properties/barcodeproperties.h"
#include "templates/designer/properties/frmbarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// Tests how BarCodeProperties moves a bar-code element between a TemplateElement and the
// frmBarCode dialog. fill loads the element's code, options and twip sizes into the controls, the
// OK button sets pbChange, and applied builds the element back from what the controls then hold.
// Each test fills a dialog from barCodeElement and footerFields, edits controls, then clicks OK or
// Cancel, and reads applied only after the OK click. NumberBarCode, which maps a symbology word to
// an option index, is checked on its own.
TemplateFieldCatalogue footerFields()
{
    TemplateFieldCatalogue catalogue;
    // Three footer entries, numbered from 1; the blanks around the second caption let the tests
    // see that the list shows it trimmed.
    const char *const fields[][2] = {
        {"Item Code", "aProductCode"}, {" Description ", "aInvDescription"}, {"Price", "aSalesPrice"}};
    for (int i = 0; i < 3; ++i) {
        catalogue.entry(TemplateBand::Footer, i + 1).caption = QString::fromLatin1(fields[i][0]);
        catalogue.entry(TemplateBand::Footer, i + 1).code = QString::fromLatin1(fields[i][1]);
    }
    return catalogue;
}

// Footer element whose twip sizes show as 10.00, 2.00, 15.00 and 50.00 mm, at 56.7 twips to the
// millimetre: 850.5 / 56.7 = 15.
TemplateElement barCodeElement(const BarCodeElement &code)
{
    TemplateElement element;
    element.band = TemplateBand::Footer;
    element.top = 567;
    element.left = 113.4;
    element.height = 850.5;
    element.width = 2835;
    element.content = code;
    return element;
}

}  // namespace

TEST(BarCodeProperties, NumberBarCodeFindsTheOptionOfAWordInAnyCase)
{
    // Words match in any case but otherwise exactly: the empty word, an unknown one and one with a
    // leading blank all fall back to option 6, the same option a missing symbology shows.
    const struct
    {
        const char *word;
        int option;
    } cases[] = {{"ean13", 0}, {"EAN8", 1}, {"upca", 2}, {"UpcE", 3}, {"itf", 4}, {"CODE25", 5},
                 {"code39", 6}, {"code128", 7}, {"Codabar", 8}, {"msi", 9}, {"POSTNET", 10},
                 {"code39S", 11}, {"", 6}, {"xyz", 6}, {" EAN13", 6}};
    for (const auto &c : cases)
        EXPECT_EQ(NumberBarCode(QString::fromLatin1(c.word)), c.option) << c.word;
}

TEST(BarCodeProperties, TheDialogShowsTheElement)
{
    const TemplateFieldCatalogue catalogue = footerFields();
    BarCodeElement fromField;
    fromField.dataField = QStringLiteral("aInvDescription");
    fromField.caption = QStringLiteral("description");
    fromField.constantCode = QStringLiteral("  12345 ");
    fromField.symbology = QStringLiteral("ean13");
    fromField.textMode = QStringLiteral("R1");
    fromField.orientation = 51;
    BarCodeElement constant;
    constant.constantCode = QStringLiteral("ABC");
    constant.symbology.clear();
    constant.orientation = 50;

    frmBarCode dialog;
    // Set beforehand so the check below proves that fill clears the flag.
    dialog.pbChange = true;
    BarCodeProperties::fill(dialog, barCodeElement(fromField), catalogue);
    EXPECT_FALSE(dialog.pbChange);
    QStringList entries;
    for (int i = 0; i < dialog.cmbField()->count(); ++i)
        entries << dialog.cmbField()->itemText(i);
    // The list starts with an empty entry, then the band's captions in entry order, trimmed.
    EXPECT_EQ(entries, (QStringList{QString(), QStringLiteral("Item Code"), QStringLiteral("Description"),
                                    QStringLiteral("Price")}));
    // The code is shown trimmed; textMode R1 checks chkWCode, a set data field picks
    // optCodeText(1) with that field's entry at index 2, and orientation 51 picks Option1(1).
    EXPECT_EQ(dialog.txtCode()->text(), QStringLiteral("12345"));
    EXPECT_TRUE(dialog.chkWCode()->isChecked());
    EXPECT_TRUE(dialog.optCodeText(1)->isChecked());
    EXPECT_EQ(dialog.cmbField()->currentIndex(), 2);
    EXPECT_TRUE(dialog.Option1(1)->isChecked());
    EXPECT_EQ(dialog.selectedBarCode(), 0);
    // Twips are shown as millimetres with two decimals: 850.5 / 56.7 gives 15.00 and 113.4 / 56.7
    // gives 2.00.
    EXPECT_EQ(dialog.txtHeight()->text(), QStringLiteral("15.00"));
    EXPECT_EQ(dialog.txtWidth()->text(), QStringLiteral("50.00"));
    EXPECT_EQ(dialog.txtTop()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(dialog.txtLeft()->text(), QStringLiteral("2.00"));

    // Filled again for another element: nothing of the first one stays.
    BarCodeProperties::fill(dialog, barCodeElement(constant), catalogue);
    EXPECT_TRUE(dialog.optCodeText(0)->isChecked());
    EXPECT_FALSE(dialog.chkWCode()->isChecked());
    EXPECT_TRUE(dialog.Option1(0)->isChecked());
    EXPECT_EQ(dialog.selectedBarCode(), 6);  // no symbology: "CODE 39"
    // Refilling rebuilds the list rather than adding to it, so it still holds the empty entry and
    // three captions.
    EXPECT_EQ(dialog.cmbField()->count(), 4);
}

TEST(BarCodeProperties, OkSetsTheElementFromTheDialog)
{
    const TemplateFieldCatalogue catalogue = footerFields();
    BarCodeElement start;
    start.constantCode = QStringLiteral("OLD");
    start.dataField = QStringLiteral("aProductCode");
    start.caption = QStringLiteral("Item Code");
    start.symbology = QStringLiteral("Code128");
    struct Case
    {
        const char *what;
        int codeOption;   // optCodeText
        int listEntry;    // cmbField position
        const char *height;
        int symbology;
        bool noText;
        bool horizontal;
        // Expected:
        const char *dataField;
        const char *caption;
        double elementHeight;
    };
    // A height of abc keeps the element's 850.5 twips; 20 mm becomes 20 × 56.7 = 1134, and " 1.5 "
    // is read trimmed as 85.05 and stored as 85.
    const Case cases[] = {
        {"a data field", 1, 3, "20", 9, false, true, "aSalesPrice", "Price", 1134},
        {"the list's empty entry", 1, 0, "20", 10, true, false, "", "", 1134},
        {"the constant", 0, 2, "20", 11, false, false, "", "", 1134},
        {"abc in Height", 1, 1, "abc", 0, true, true, "aProductCode", "Item Code", 850.5},
        {"a decimal height", 1, 1, " 1.5 ", 3, false, false, "aProductCode", "Item Code", 85},
    };
    for (const Case &c : cases) {
        frmBarCode dialog;
        // A new dialog for each case, so nothing chosen in an earlier case carries over.
        BarCodeProperties::fill(dialog, barCodeElement(start), catalogue);
        dialog.optCodeText(c.codeOption)->setChecked(true);
        dialog.cmbField()->setCurrentIndex(c.listEntry);
        // Blanks around the code are typed so the check below shows that applied trims them to NEW
        // 1.
        dialog.txtCode()->setText(QStringLiteral("  NEW 1 "));
        dialog.txtHeight()->setText(QString::fromLatin1(c.height));
        dialog.txtWidth()->setText(QStringLiteral("40"));
        dialog.txtTop()->setText(QStringLiteral("0"));
        dialog.txtLeft()->setText(QStringLiteral("5"));
        dialog.optBarCode(c.symbology)->setChecked(true);
        dialog.chkWCode()->setChecked(c.noText);
        dialog.Option1(c.horizontal ? 1 : 0)->setChecked(true);
        dialog.cmdOk()->click();
        // OK marks the dialog as changed; applied is read afterwards from the same dialog.
        EXPECT_TRUE(dialog.pbChange) << c.what;

        const TemplateElement set = BarCodeProperties::applied(dialog, barCodeElement(start));
        const auto &code = std::get<BarCodeElement>(set.content);
        EXPECT_EQ(code.constantCode, QStringLiteral("NEW 1")) << c.what;
        // The constant option or the empty list entry leave dataField and caption empty, while any
        // other list entry sets both from the catalogue entry it shows.
        EXPECT_EQ(code.dataField, QLatin1String(c.dataField)) << c.what;
        EXPECT_EQ(code.caption, QLatin1String(c.caption)) << c.what;
        // The stored symbology word is the barCodeOptions entry at the chosen option index.
        EXPECT_EQ(code.symbology, QLatin1String(barCodeOptions[std::size_t(c.symbology)].word)) << c.what;
        EXPECT_EQ(code.textMode, c.noText ? QStringLiteral("R1") : QString()) << c.what;
        EXPECT_EQ(code.orientation, c.horizontal ? 51 : 50) << c.what;
        EXPECT_DOUBLE_EQ(set.height, c.elementHeight) << c.what;
        // Width 40 mm is 2268 twips and left 5 mm is 283.5, rounded to 284; the band is carried
        // over from the element passed to applied.
        EXPECT_DOUBLE_EQ(set.width, 2268) << c.what;
        EXPECT_DOUBLE_EQ(set.top, 0) << c.what;
        EXPECT_DOUBLE_EQ(set.left, 284) << c.what;
        EXPECT_EQ(set.band, TemplateBand::Footer) << c.what;
    }
}

TEST(BarCodeProperties, ChoosingAListEntryChoosesTheDataFieldAndCancelOrClosingIsNoChange)
{
    frmBarCode dialog;
    BarCodeProperties::fill(dialog, barCodeElement(BarCodeElement{}), footerFields());
    ASSERT_TRUE(dialog.optCodeText(0)->isChecked());
    dialog.cmbField()->setCurrentIndex(0);
    // activated is emitted by hand because setCurrentIndex alone does not emit it; the empty entry
    // keeps the constant option, while any other entry switches to the data field.
    Q_EMIT dialog.cmbField()->activated(0);
    EXPECT_TRUE(dialog.optCodeText(0)->isChecked());
    dialog.cmbField()->setCurrentIndex(1);
    Q_EMIT dialog.cmbField()->activated(1);
    EXPECT_TRUE(dialog.optCodeText(1)->isChecked());

    dialog.cmdCancel()->click();
    // Cancel leaves pbChange false, as fill set it.
    EXPECT_FALSE(dialog.pbChange);
    dialog.pbChange = true;
    dialog.show();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    // Closing the shown window hides it and leaves the dialog's result as Rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Typed millimetres are stored as whole twips; a box left as shown keeps the
// element's size, so OK without an edit changes nothing.
TEST(BarCodeProperties, SizesAreWholeTwipsAndUneditedBoxesKeepTheirSize)
{
    // Each case types the same text into all four boxes, or nothing when typed is null, and
    // expects all four stored sizes to equal after.
    const struct
    {
        const char *typed;  // nullptr: left as shown
        double before, after;
    } cases[] = {
        {"21.16", 567, 1200},   // 1199.772 twips
        {"21.17", 567, 1200},   // 1200.339
        {"0.01", 567, 1},       // 0.567
        {"-3.5", 567, -198},    // -198.45
        {nullptr, 1200, 1200},  // shown as 21.16
        {nullptr, 850.5, 850.5},
        {" 15.00 ", 850.5, 850.5},  // the shown text, blanks around it
    };
    for (const auto &c : cases) {
        const std::string what = c.typed ? c.typed : "as shown";
        TemplateElement element = barCodeElement(BarCodeElement{});
        // The same before value in all four sizes lets one expected value cover them.
        element.height = element.width = element.top = element.left = c.before;
        frmBarCode dialog;
        BarCodeProperties::fill(dialog, element, footerFields());
        for (QLineEdit *box : {dialog.txtHeight(), dialog.txtWidth(), dialog.txtTop(), dialog.txtLeft()})
            if (c.typed)
                box->setText(QString::fromLatin1(c.typed));
        dialog.cmdOk()->click();
        const TemplateElement set = BarCodeProperties::applied(dialog, element);
        // Exact comparison holds because each stored size is either rounded to whole twips or the
        // element's own value kept unchanged.
        for (double size : {set.height, set.width, set.top, set.left})
            EXPECT_EQ(size, c.after) << what;
    }
}

// The list shows the element's own data field whatever its caption, and OK
// without an edit leaves field and caption as they were, a field the band
// does not offer included.
TEST(BarCodeProperties, OkWithoutAnEditKeepsTheDataFieldAndCaption)
{
    // shown is the list's current text after fill; entries counts the empty entry and the three
    // footer captions, plus one entry added for a field the band lacks.
    const struct
    {
        const char *dataField;
        const char *caption;
        const char *shown;
        int entries;  // the list's entries, the empty one included
    } cases[] = {
        {"aProductCode", "", "Item Code", 4},            // a new bar code: no caption yet
        {"aProductCode", "Item Code", "Item Code", 4},
        {"aproductcode", "Old name", "Item Code", 4},    // the field under another caption
        {"aInvNomer", "", "aInvNomer", 5},               // a field the band does not offer
        {"aInvNomer", "Number", "Number", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dataField) + " / " + c.caption);
        BarCodeElement start;
        start.dataField = QLatin1String(c.dataField);
        start.caption = QLatin1String(c.caption);
        start.constantCode = QStringLiteral("12345");
        start.symbology = QStringLiteral("Code39");
        frmBarCode dialog;
        // fill matches the data field to the catalogue codes in any case, so aproductcode shows
        // Item Code; an unmatched field is shown by its caption, or by the field name when the
        // caption is empty.
        BarCodeProperties::fill(dialog, barCodeElement(start), footerFields());
        EXPECT_TRUE(dialog.optCodeText(1)->isChecked());
        EXPECT_EQ(dialog.cmbField()->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(dialog.cmbField()->count(), c.entries);
        dialog.cmdOk()->click();
        // OK without edits keeps the element's own field and caption, even where the list shows
        // another caption, as with Old name.
        const auto &code = std::get<BarCodeElement>(BarCodeProperties::applied(dialog, barCodeElement(start)).content);
        EXPECT_EQ(code.dataField, start.dataField);
        EXPECT_EQ(code.caption, start.caption);
    }
}
