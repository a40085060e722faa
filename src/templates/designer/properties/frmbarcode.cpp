/*
 * Builds the bar-code properties dialog in code and keeps pointers to its controls, so
 * BarCodeProperties can fill them and read them back. The constructor arranges four parts in a
 * grid, then adds OK and Cancel, whose handlers set pbChange before closing. Two radio buttons
 * choose between a typed constant and a field list, and picking a non-blank field selects the
 * field option. The symbology buttons follow the option table's order, so a button's index is its
 * option number; the orientation group is built but hidden.
 */
#include "templates/designer/properties/frmbarcode.h"

#include "core/windows/keys/entermoveson.h"
#include "templates/designer/properties/barcodeoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tiz::templates {

namespace frmbarcode_detail {
// The size boxes in the order the dialog shows them.
const char *const kSizeNames[] = {"txtHeight", "txtWidth", "txtTop", "txtLeft"};
// Indexed in step with kSizeNames, so each box gets the caption and accessible name of its own
// size.
const char *const kSizeCaptions[] = {"Height", "Width", "Top", "Left"};
}  // namespace frmbarcode_detail

frmBarCode::frmBarCode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBarCode"));
    setWindowTitle(QStringLiteral("Bar Code Properties"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The code part is at the top left with the sizes below it. The symbology column spans both
    // rows on the right, and orientation runs across the bottom above the buttons.
    auto *layout = new QGridLayout(this);
    layout->addWidget(buildCode(), 0, 0);
    layout->addWidget(buildSizes(), 1, 0);
    layout->addWidget(buildTypes(), 0, 1, 2, 1);
    layout->addWidget(buildOrientation(), 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // The dialog takes the size of its contents and cannot be resized; the hidden orientation
    // group takes up no room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // pbChange is set before accept, so a caller reading it after the dialog closes sees the
    // choice. Closing the window runs neither handler, so it keeps the false that
    // BarCodeProperties::fill sets before each showing.
    connect(m_cmdOk, &QPushButton::clicked, this, [this] {
        pbChange = true;
        accept();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        pbChange = false;
        reject();
    });
    // Enter in a box moves on; only the window's own button acts.
    tiz::core::EnterMovesOn::install(*this);
}

QWidget *frmBarCode::buildCode()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const char *const captions[] = {"Code Constant", "Code from data field"};
    // The radio buttons go in rows 0 and 2, and their controls in rows 1 and 3, so each option
    // sits directly above what it selects.
    for (std::size_t i = 0; i < 2; ++i) {
        m_optCodeText[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        m_optCodeText[i]->setObjectName(QStringLiteral("optCodeText(%1)").arg(i));
        grid->addWidget(m_optCodeText[i], int(i) * 2, 0);
    }
    // Until the dialog is filled, the constant is the chosen source.
    m_optCodeText[0]->setChecked(true);
    m_txtCode = new QLineEdit(box);
    m_txtCode->setObjectName(QStringLiteral("txtCode"));
    m_txtCode->setAccessibleName(QStringLiteral("Code Constant"));
    grid->addWidget(m_txtCode, 1, 0);
    m_cmbField = new QComboBox(box);
    m_cmbField->setObjectName(QStringLiteral("cmbField"));
    m_cmbField->setAccessibleName(QStringLiteral("Code from data field"));
    grid->addWidget(m_cmbField, 3, 0);
    // activated fires only on a user's choice, not when fill sets the current index, so filling
    // never changes the chosen source.
    connect(m_cmbField, &QComboBox::activated, this, &frmBarCode::cmbField_Click);
    m_chkWCode = new QCheckBox(QStringLiteral("Not show text  Code"), box);
    m_chkWCode->setObjectName(QStringLiteral("chkWCode"));
    grid->addWidget(m_chkWCode, 4, 0);
    return box;
}

QWidget *frmBarCode::buildSizes()
{
    using namespace frmbarcode_detail;
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each row holds a caption, a right-aligned box and an "mm" label, and the accessible name
    // reads, for example, "Height in mm".
    for (std::size_t i = 0; i < 4; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(kSizeCaptions[i]), box);
        m_sizes[i] = new QLineEdit(box);
        m_sizes[i]->setObjectName(QString::fromLatin1(kSizeNames[i]));
        m_sizes[i]->setAccessibleName(QString::fromLatin1(kSizeCaptions[i]) + QStringLiteral(" in mm"));
        m_sizes[i]->setAlignment(Qt::AlignRight);
        caption->setBuddy(m_sizes[i]);
        grid->addWidget(caption, int(i), 0);
        grid->addWidget(m_sizes[i], int(i), 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), box), int(i), 2);
    }
    return box;
}

QGroupBox *frmBarCode::buildTypes()
{
    auto *frame = new QGroupBox(QStringLiteral("Bar Code Type"), this);
    frame->setObjectName(QStringLiteral("fraBarCodeType"));
    auto *column = new QVBoxLayout(frame);
    // There is one button per table entry, matching the 12 slots of m_optBarCode. None starts
    // checked, so selectedBarCode gives -1 until fill or the user picks one, and applied then
    // keeps the symbology.
    for (std::size_t i = 0; i < barCodeOptions.size(); ++i) {
        m_optBarCode[i] = new QRadioButton(QString::fromLatin1(barCodeOptions[i].caption), frame);
        m_optBarCode[i]->setObjectName(QStringLiteral("optBarCode(%1)").arg(i));
        column->addWidget(m_optBarCode[i]);
    }
    return frame;
}

QGroupBox *frmBarCode::buildOrientation()
{
    auto *frame = new QGroupBox(QStringLiteral("Orientation"), this);
    frame->setObjectName(QStringLiteral("fraOrientation"));
    auto *row = new QHBoxLayout(frame);
    const char *const captions[] = {"Vertical bars", "Horisontal bars"};
    for (std::size_t i = 0; i < 2; ++i) {
        m_option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        m_option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        row->addWidget(m_option1[i]);
    }
    // Vertical is the default. The group is hidden, yet fill still checks one of its buttons and
    // applied reads button 1 to store 51, or 50 otherwise.
    m_option1[0]->setChecked(true);
    frame->hide();
    return frame;
}

// The buttons share one group box and are auto-exclusive, so at most one is checked.
int frmBarCode::selectedBarCode() const
{
    for (std::size_t i = 0; i < m_optBarCode.size(); ++i)
        if (m_optBarCode[i]->isChecked())
            return int(i);
    return -1;
}

void frmBarCode::cmbField_Click()
{
    // The blank first entry has empty text, so choosing it leaves the chosen source as it was.
    if (!m_cmbField->currentText().isEmpty())
        m_optCodeText[1]->setChecked(true);
}

}  // namespace tiz::templates
