/*
 * Builds a hidden grid frame of margin boxes, orientation buttons and a whole-page check box, and
 * converts between twips and whole millimetres. fill writes a PrinterSettings into the widgets,
 * chosen reads them back over a current copy, and marginTwips parses one box. The owner calls fill
 * before showing the frame, listens to confirmed for OK, and calls chosen then.
 */
#include "preview/window/printoptionsframe.h"

#include "templates/utilities/wholenumbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace tiz::preview {

namespace {

// 1440 twips to the inch over 25.4 mm to the inch, rounded to one decimal.
constexpr double kTwipsPerMillimetre = 56.7;

QString millimetres(double twips)
{
    // Rounds to the nearest whole millimetre: 1134 twips gives 20.
    return QString::number(std::lround(twips / kTwipsPerMillimetre));
}

}  // namespace

PrintOptionsFrame::PrintOptionsFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Print Options"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("<b>Print Options</b>"), this), 0, 0, 1, 3);
    auto addMargin = [&](int row, const char *name, const QString &caption) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, 2);
        return box;
    };
    txtTop = addMargin(1, "txtTop", QStringLiteral("Top margin"));
    txtLeft = addMargin(2, "txtLeft", QStringLiteral("Left margin"));
    txtBottom = addMargin(3, "txtBottom", QStringLiteral("Bottom margin"));
    txtRight = addMargin(4, "txtRight", QStringLiteral("Right margin"));
    // The right margin only shows a result of fill; chosen never reads this box.
    txtRight->setReadOnly(true);
    txtRight->setBackgroundRole(QPalette::Button);

    auto *heading = new QLabel(QStringLiteral("Orientation"), this);
    heading->setObjectName(QStringLiteral("Label6"));
    optPortrait = new QRadioButton(QStringLiteral("Portrait"), this);
    optPortrait->setObjectName(QStringLiteral("Option1_0"));
    optLandscape = new QRadioButton(QStringLiteral("Landscape"), this);
    optLandscape->setObjectName(QStringLiteral("Option1_1"));
    chkWholeDoc = new QCheckBox(QStringLiteral("Fill whole page"), this);
    chkWholeDoc->setObjectName(QStringLiteral("chkWholeDoc"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    grid->addWidget(heading, 5, 0);
    grid->addWidget(optPortrait, 6, 0);
    grid->addWidget(optLandscape, 6, 1);
    grid->addWidget(chkWholeDoc, 7, 0, 1, 3);
    grid->addWidget(OKButton, 8, 0);
    grid->addWidget(CancelButton, 8, 1);
    connect(OKButton, &QPushButton::clicked, this, &PrintOptionsFrame::confirmed);
    // Cancel only hides the frame; the boxes keep their texts until the next fill.
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void PrintOptionsFrame::fill(const PrinterSettings &settings, double pageWidth, double headBandWidth)
{
    (settings.orientation == 2 ? optLandscape : optPortrait)->setChecked(true);
    txtTop->setText(millimetres(settings.topMargin));
    txtLeft->setText(millimetres(settings.leftMargin));
    txtBottom->setText(millimetres(settings.bottomMargin));
    // For example page width 12240, left margin 1440 and head band 9000 leave 1800 twips, shown as
    // 32.
    txtRight->setText(millimetres(pageWidth - settings.leftMargin - headBandWidth));
    chkWholeDoc->setChecked(settings.wholeDoc);
}

std::optional<double> PrintOptionsFrame::marginTwips(const QString &text)
{
    bool ok = false;
    // The user's locale is tried first ("12,5" where the comma is the decimal sign), then the C
    // form ("12.5").
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = text.trimmed().toDouble(&ok);
    // Non-finite values are turned away along with non-numbers.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    double whole = double(templates::cLng(value));
    // Zero, negatives and 1 become 2, so a margin is never taken below 2 mm (2 × 56.7 twips).
    if (whole <= 1)
        whole = 2;
    return double(templates::fix(whole * kTwipsPerMillimetre));
}

PrinterSettings PrintOptionsFrame::chosen(const PrinterSettings &current) const
{
    PrinterSettings result = current;
    // 2 for landscape and 1 for portrait; fill likewise shows only 2 as landscape.
    result.orientation = optLandscape->isChecked() ? 2 : 1;
    // A box that holds no number leaves its margin as it is in current.
    if (const auto top = marginTwips(txtTop->text()))
        result.topMargin = *top;
    if (const auto left = marginTwips(txtLeft->text()))
        result.leftMargin = *left;
    if (const auto bottom = marginTwips(txtBottom->text()))
        result.bottomMargin = *bottom;
    result.wholeDoc = chkWholeDoc->isChecked();
    return result;
}

}  // namespace tiz::preview
