// The label wizard's refresh and the rules of its size boxes.

#include "templates/labels/labelbc.h"

#include "platform/ui/dialogs.h"
#include "templates/barcodes/barcodetype.h"
#include "templates/barcodes/clsbarcode.h"
#include "templates/labels/labelsample.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTextEdit>
#include <cmath>

namespace tiz::templates {

namespace labelbcrefresh_detail {

// Twips per millimetre (1440 per inch over 25.4 mm) and per screen pixel.
constexpr double kTwipsPerMm = 56.7;
constexpr double kTwipsPerPixel = 15.0;
constexpr double kOutlineLeft = 120;
constexpr double kOutlineTop = 120;
// Symbology number of each option; the last is Code 39 without its check character.
constexpr int kOptionTypes[12] = {5, 4, 9, 10, 6, 2, 3, 1, 0, 7, 8, 3};

// Non-numeric text, infinity and NaN give nothing, so callers keep a previous value or put in a
// default.
std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole twips, halves to the even one.
int wholeTwips(double twips)
{
    return int(std::nearbyint(twips));
}

// Halves round away from zero: 52.5 twips give 4 pixels; place keeps every size at least one
// pixel.
int pixels(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

void place(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(pixels(left), pixels(top), std::max(pixels(width), 1), std::max(pixels(height), 1));
}

}  // namespace labelbcrefresh_detail

using namespace labelbcrefresh_detail;

double LabelBC::printableHeight() const
{
    // Points times 20 are twips.
    return m_printer->pageLayout().paintRect(QPageLayout::Point).height() * 20;
}

double LabelBC::printableWidth() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width() * 20;
}

std::optional<double> LabelBC::boundedSize(QLineEdit *box) const
{
    std::optional<double> value = numberIn(box->text());
    if (!value)
        return std::nullopt;
    const double highest = printableHeight() / kTwipsPerMm;
    // The upper bound is shown to two decimals and read back, so the caller gets what the box
    // shows: with 15309 twips printable, 400 becomes 270.00; below 10, both box and value become
    // 10.
    if (*value < 10) {
        box->setText(QStringLiteral("10"));
        value = 10;
    } else if (*value > highest) {
        box->setText(QString::number(highest, 'f', 2));
        value = numberIn(box->text());
    }
    return value;
}

void LabelBC::RefreshLabel()
{
    // No option checked means option 6; if several are, the last wins. Options 6 and 11 are both
    // symbology 3, option 11 without the check digit.
    int option = 6;
    for (int i = 0; i < 12; ++i)
        if (optBarCode[std::size_t(i)]->isChecked())
            option = i;
    TypeOfBarCode = kOptionTypes[option];
    m_includeCheckDigit = option != 11;

    // An unreadable margin keeps mbMargin; zero or less becomes 3 mm.
    if (const std::optional<double> margin = numberIn(txtMargin->text()))
        mbMargin = *margin <= 0 ? 3 : *margin;
    const double margin = mbMargin * kTwipsPerMm;
    const double codeBoxHeight = txtDataEnCode->height() * kTwipsPerPixel;

    if (const std::optional<double> height = boundedSize(txtLabelHeight)) {
        // The outline adds the code box, mbLHeight doesn't: 30 mm with a 20-pixel box gives 1701 +
        // 300 = 2001 twips and mbLHeight 1701.
        m_outlineHeight = *height * kTwipsPerMm + codeBoxHeight;
        mbLHeight = wholeTwips(*height * kTwipsPerMm);
    }
    double barsWidth = mbBWidth;
    if (const std::optional<double> length = boundedSize(txtBarCodeLength)) {
        barsWidth = *length * kTwipsPerMm;
        mbBWidth = wholeTwips(barsWidth);
    }
    if (const std::optional<double> length = boundedSize(txtLabelLength)) {
        m_outlineWidth = *length * kTwipsPerMm;
        mbLWidth = wholeTwips(m_outlineWidth);
    }
    double barsHeight = 0;
    if (const std::optional<double> height = boundedSize(txtBarCodeHeight)) {
        // Without the bar code its height is zero and nothing is encoded; otherwise a readable
        // height re-encodes, and an unreadable one keeps mbBHeight.
        if (chkWBarCode->isChecked()) {
            mbBHeight = 0;
        } else {
            barsHeight = *height * kTwipsPerMm;
            mbBHeight = wholeTwips(barsHeight);
            encodeSample();
        }
    } else if (!chkWBarCode->isChecked()) {
        barsHeight = mbBHeight;
    }
    pctBarCode->setVisible(!chkWBarCode->isChecked());

    const double descriptionWidth = m_outlineWidth - 2 * margin;
    const double left = kOutlineLeft + margin;
    const double top = kOutlineTop + margin;
    const double size = m_descriptionFont.size;
    // Lines are estimated, not measured: 40 characters at size 10 give 4000; a 60 mm label with 5
    // mm margins leaves 2835 twips, room 2635, so 4000 / 2635 truncates to 1, plus 1 makes 2 lines
    // and mbDHeight 10 × 32 × 2 = 640.
    const double characters = std::nearbyint(double(txtDescription->toPlainText().size()) * 10 * size);
    const double room = std::nearbyint(descriptionWidth - 200);
    const int lines = room > 0 ? std::max(1, int(characters / room) + 1) : 1;
    if (chkWdescription->isChecked()) {
        mbDHeight = 0;
    } else {
        mbDHeight = wholeTwips(size * 32 * lines);
    }
    txtDescription->setVisible(!chkWdescription->isChecked());
    place(txtDescription, left, top, descriptionWidth, std::max(mbDHeight, 1));

    // A hidden price box keeps its size but mbPHeight is 0, so the bars move up; the 58-twip gaps
    // stay either way.
    const double priceBoxHeight = std::nearbyint(m_priceFont.size * 32 + 60);
    mbPHeight = chkWPrice->isChecked() ? 0 : wholeTwips(priceBoxHeight);
    txtSalesPrice->setVisible(!chkWPrice->isChecked());
    const double priceTop = top + mbDHeight + 58;
    place(txtSalesPrice, left, priceTop, descriptionWidth, priceBoxHeight);

    const double barsTop = priceTop + mbPHeight + 58;
    place(pctBarCode, left, barsTop, barsWidth, std::max(barsHeight, 1.0));
    const double codeTop = barsTop + barsHeight + 58;
    // The caption's width is its text's screen width in twips plus 60; the code box takes the rest
    // of the text width.
    const double captionWidth = QFontMetricsF(lblCode->font()).horizontalAdvance(lblCode->text()) * kTwipsPerPixel + 60;
    const double codeHeight = std::nearbyint(m_codeFont.size * 32 + 60);
    mbCHeight = chkWCode->isChecked() ? 0 : wholeTwips(codeHeight);
    lblCode->setVisible(!chkWCode->isChecked());
    txtDataEnCode->setVisible(!chkWCode->isChecked());
    place(lblCode, left, codeTop, captionWidth, codeHeight);
    place(txtDataEnCode, left + captionWidth, codeTop, descriptionWidth - captionWidth, codeHeight);

    placeSample();
}

void LabelBC::encodeSample()
{
    // Its modules become strDataToEncode and the bars, POSTNET drawn as full and half bars; the
    // sample is updated before any refusal is shown.
    clsBarCode encoder;
    const QString modules = encoder.BarEncode(txtDataEnCode->text(), TypeOfBarCode, m_includeCheckDigit, false);
    strDataToEncode = modules;
    pbDataCodeN = encoder.pbDataCode;
    pctBarCode->setModules(modules, TypeOfBarCode == int(BarCodeType::Postnet));
    if (!encoder.refusalReason().isEmpty())
        ui::msgBox(encoder.refusalReason());
}

void LabelBC::placeSample()
{
    place(Shape1, kOutlineLeft, kOutlineTop, m_outlineWidth, m_outlineHeight);
    Shape1->setStyleSheet(chkRounded->isChecked()
                              ? QStringLiteral("QFrame#Shape1 { border: 2px solid #c0c0c0; border-radius: 8px; }")
                              : QStringLiteral("QFrame#Shape1 { border: 2px solid #c0c0c0; }"));
    Shape1->lower();
    // The area grows to hold the code box or bars when they reach below the outline.
    double bottom = kOutlineTop + m_outlineHeight;
    for (QWidget *child : {static_cast<QWidget *>(txtDataEnCode), static_cast<QWidget *>(pctBarCode)})
        if (child->isVisibleTo(this))
            bottom = std::max(bottom, double(child->geometry().bottom()) * kTwipsPerPixel);
    // A 120-twip border on each side: a 3402-twip outline needs 3642 twips, 243 pixels.
    m_sampleArea->setMinimumSize(pixels(kOutlineLeft * 2 + m_outlineWidth), pixels(bottom + kOutlineTop));
}

void LabelBC::txtMargin_LostFocus()
{
    if (!numberIn(txtMargin->text()))
        txtMargin->setText(QStringLiteral("1"));
    RefreshLabel();
}

void LabelBC::applyQuantityRule()
{
    // A nested call made while this one sets the boxes returns at once.
    if (m_inQuantityRule)
        return;
    m_inQuantityRule = true;
    std::optional<double> quantity = numberIn(txtQuantity->text());
    if (!quantity) {
        txtQuantity->setText(QStringLiteral("1"));
        quantity = 1;
    }
    // One label can't use two columns; with two columns an odd count, rounded first, goes up one:
    // 5 becomes 6.
    if (*quantity == 1)
        chkTwoCol->setChecked(false);
    else if (chkTwoCol->isChecked() && std::fmod(std::nearbyint(*quantity), 2) != 0)
        txtQuantity->setText(QString::number(std::nearbyint(*quantity) + 1));
    m_inQuantityRule = false;
}

void LabelBC::txtQuantity_LostFocus()
{
    applyQuantityRule();
}

void LabelBC::txtLabelHeight_LostFocus()
{
    if (const std::optional<double> height = numberIn(txtLabelHeight->text()))
        m_outlineHeight = *height * kTwipsPerMm + txtDataEnCode->height() * kTwipsPerPixel;
    RefreshLabel();
}

// A label row must fit across the printable width, with room for the
// margins between and beside the labels.
void LabelBC::txtLabelLength_LostFocus()
{
    if (const std::optional<double> length = numberIn(txtLabelLength->text())) {
        m_outlineWidth = *length * kTwipsPerMm;
        const double width = printableWidth();
        // A label that is too long is cut to leave 100 twips to spare: in 11000 twips, 100 mm
        // across two columns becomes (11000 − 2100) / 113.4 = 78.48 mm, 113.4 being twice 56.7.
        if (chkTwoCol->isChecked() && 2 * *length * kTwipsPerMm + 2000 > width) {
            ui::msgBox(QStringLiteral("The too large label"));
            txtLabelLength->setText(QString::number((width - 2100) / 113.4, 'f', 2));
        } else if (!chkTwoCol->isChecked() && *length * kTwipsPerMm + 1000 > width) {
            ui::msgBox(QStringLiteral("The too large label"));
            txtLabelLength->setText(QString::number((width - 1100) / 56.7, 'f', 2));
        }
    }
    RefreshLabel();
}

void LabelBC::txtBarCodeHeight_LostFocus()
{
    const std::optional<double> bars = numberIn(txtBarCodeHeight->text());
    const std::optional<double> label = numberIn(txtLabelHeight->text());
    // Bars taller than the label become its height less both margins, an unreadable margin
    // counting 0: label 30, margin 5, bars 40 give 20.
    if (bars && label && *bars > *label)
        txtBarCodeHeight->setText(QString::number(*label - 2 * numberIn(txtMargin->text()).value_or(0)));
    RefreshLabel();
}

void LabelBC::txtBarCodeLength_LostFocus()
{
    const std::optional<double> bars = numberIn(txtBarCodeLength->text());
    const std::optional<double> label = numberIn(txtLabelLength->text());
    // The same rule for length.
    if (bars && label && *bars > *label)
        txtBarCodeLength->setText(QString::number(*label - 2 * numberIn(txtMargin->text()).value_or(0)));
    RefreshLabel();
}

}  // namespace tiz::templates
