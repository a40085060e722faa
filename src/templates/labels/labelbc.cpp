/*
 * Provides the label wizard dialog: a sample label with editable description, price and code,
 * twelve symbology options, size boxes and print options. The caller fills the pb fields, then
 * calls Form_Load, then shows the dialog, as openLabelWizard does. The event filter tracks which
 * text box the Font button edits and runs each box's rule when it loses focus. The options call
 * RefreshLabel when clicked. sheet() gathers the current state for showLabelSheet, which prints on
 * the wizard's own printer; the page setup dialog configures that same printer.
 */
#include "templates/labels/labelbc.h"

#include "controls/commondlg.h"
#include "platform/ui/dialogs.h"
#include "templates/labels/labelsample.h"
#include "templates/labels/labelsheetviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace tiz::templates {

namespace labelbc_detail {

// The symbology options in their order: caption and symbology number.
struct SymbologyOption
{
    const char *caption;
    int type;
};
// Options run down two columns of six in this order. "CODE 39" and "CODE 39 s" share symbology
// number 3, and the tooltip marks the second as the variant without a checksum.
constexpr SymbologyOption kSymbologyOptions[12] = {
    {"EAN 13", 5}, {"EAN 8", 4},    {"UPC A", 9},   {"UPC E", 10},  {"ITF", 6},   {"CODE 25", 2},
    {"CODE 39", 3}, {"CODE 128", 1}, {"CODABAR", 0}, {"MSI", 7},     {"POSTNET", 8}, {"CODE 39 s", 3},
};
// Indexes into the table above: the option Form_Load checks, and the one that gets the checksum
// tooltip.
constexpr int kCode39Option = 6;
constexpr int kCode39WithoutCheckOption = 11;

// A narrow line edit for one size; its accessible name is the caption shown in its label.
QLineEdit *sizeBox(QWidget *parent, const char *name, const QString &text, const QString &caption)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption);
    box->setMaximumWidth(70);
    return box;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption);
    return box;
}

}  // namespace labelbc_detail

using namespace labelbc_detail;

// A high-resolution printer is owned here and shared with the common dialog, so page setup changes
// the printer that printing uses.
LabelBC::LabelBC(QWidget *parent) : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("LabelBC"));
    setWindowTitle(QStringLiteral("Label Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The common dialog is only a holder of settings and dialogs for font and page setup, so it
    // stays hidden.
    m_dialog = new CommonDlg(this);
    m_dialog->hide();
    m_dialog->setPrinter(m_printer.get());
    const print::PrintFont initial{QStringLiteral("Arial"), 8.25};
    // All three fonts must hold a value before the setFontOf calls below apply them to the boxes.
    m_descriptionFont = m_priceFont = m_codeFont = initial;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    buildSample();
    top->addWidget(m_sampleArea, 1);
    top->addWidget(buildTypes(), 0, Qt::AlignTop);
    layout->addLayout(top, 1);
    layout->addWidget(buildSizes());
    layout->addWidget(buildButtons());
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    setFontOf(txtDescription, m_descriptionFont);
    setFontOf(txtSalesPrice, m_priceFont);
    setFontOf(txtDataEnCode, m_codeFont);
    // Changes are connected only after the fonts and widgets are set up, so building the dialog
    // triggers no refresh.
    connectChanges();
    // The Font button edits the description until another text box gets focus.
    m_fontTarget = txtDescription;
}

LabelBC::~LabelBC()
{
    // The boxes lose their focus while they are destroyed: no rule may run then.
    for (QObject *box : {static_cast<QObject *>(txtDescription), static_cast<QObject *>(txtSalesPrice),
                         static_cast<QObject *>(txtDataEnCode), static_cast<QObject *>(txtBarCodeHeight),
                         static_cast<QObject *>(txtLabelHeight), static_cast<QObject *>(txtMargin),
                         static_cast<QObject *>(txtBarCodeLength), static_cast<QObject *>(txtLabelLength),
                         static_cast<QObject *>(txtQuantity)})
        box->removeEventFilter(this);
}

void LabelBC::buildSample()
{
    m_sampleArea = new QWidget(this);
    m_sampleArea->setObjectName(QStringLiteral("picSample"));
    Shape1 = new QFrame(m_sampleArea);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid #c0c0c0; }"));
    txtDescription = new QTextEdit(m_sampleArea);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setAccessibleName(QStringLiteral("Description"));
    // Tab moves focus to the next control instead of inserting a tab, so the focus-out rule runs
    // as in the other boxes.
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescription->setAcceptRichText(false);
    txtDescription->setTabChangesFocus(true);
    txtSalesPrice = new QLineEdit(QStringLiteral("Price:"), m_sampleArea);
    txtSalesPrice->setObjectName(QStringLiteral("txtSalesPrice"));
    txtSalesPrice->setAccessibleName(QStringLiteral("Price"));
    pctBarCode = new LabelSample(m_sampleArea);
    pctBarCode->setObjectName(QStringLiteral("pctBarCode"));
    pctBarCode->setAccessibleName(QStringLiteral("Bar code sample"));
    lblCode = new QLabel(QStringLiteral("Code:"), m_sampleArea);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    txtDataEnCode = new QLineEdit(m_sampleArea);
    txtDataEnCode->setObjectName(QStringLiteral("txtDataEnCode"));
    txtDataEnCode->setAccessibleName(QStringLiteral("Code"));
    // The code is limited to 20 characters.
    txtDataEnCode->setMaxLength(20);
    lblCode->setBuddy(txtDataEnCode);
    // These three boxes report focus changes, which pick the Font button's target and refresh the
    // label when focus leaves.
    for (QWidget *box : {static_cast<QWidget *>(txtDescription), static_cast<QWidget *>(txtSalesPrice),
                         static_cast<QWidget *>(txtDataEnCode)})
        box->installEventFilter(this);
}

QWidget *LabelBC::buildTypes()
{
    fraTypes = new QGroupBox(QStringLiteral("                           Bar Code Types"), this);
    fraTypes->setObjectName(QStringLiteral("fraTypes"));
    auto *grid = new QGridLayout(fraTypes);
    // Every option gets the same object name, so they are told apart by their index in optBarCode.
    for (int i = 0; i < 12; ++i) {
        auto *option = new QRadioButton(QLatin1String(kSymbologyOptions[i].caption), fraTypes);
        option->setObjectName(QStringLiteral("optBarCode"));
        option->setAccessibleName(option->text());
        if (i == kCode39WithoutCheckOption)
            option->setToolTip(QStringLiteral("Code 39 without checksum"));
        optBarCode[std::size_t(i)] = option;
        // i % 6 picks the row and i / 6 the column: options 0 to 5 fill the first column and 6 to
        // 11 the second.
        grid->addWidget(option, i % 6, i / 6);
    }
    return fraTypes;
}

QWidget *LabelBC::buildSizes()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraSizes"));
    auto *grid = new QGridLayout(frame);
    chkWdescription = checkBox(frame, "chkWdescription", QStringLiteral("Without description"));
    chkWPrice = checkBox(frame, "chkWPrice", QStringLiteral("Without price"));
    chkWBarCode = checkBox(frame, "chkWBarCode", QStringLiteral("Without Bar code"));
    chkWCode = checkBox(frame, "chkWCode", QStringLiteral("Without Code"));
    chkTwoCol = checkBox(frame, "chkTwoCol", QStringLiteral("Print two columns"));
    chkWShape = checkBox(frame, "chkWShape", QStringLiteral("Print without shape"));
    chkRounded = checkBox(frame, "chkRounded", QStringLiteral("Rounded Rectangle"));
    // The rounded-rectangle box is hidden but stays connected to RefreshLabel.
    chkRounded->hide();
    txtBarCodeHeight = sizeBox(frame, "txtBarCodeHeight", QStringLiteral("20"), QStringLiteral("Bar Code Height"));
    txtLabelHeight = sizeBox(frame, "txtLabelHeight", QStringLiteral("40"), QStringLiteral("Label Height"));
    txtMargin = sizeBox(frame, "txtMargin", QStringLiteral("5"), QStringLiteral("Margin"));
    txtBarCodeLength = sizeBox(frame, "txtBarCodeLength", QStringLiteral("40"), QStringLiteral("Bar Code Length"));
    txtLabelLength = sizeBox(frame, "txtLabelLength", QStringLiteral("60"), QStringLiteral("Label Length"));
    txtQuantity = sizeBox(frame, "txtQuantity", QStringLiteral("2"), QStringLiteral("Quantity Labels"));
    const std::pair<QLineEdit *, const char *> boxes[] = {
        {txtBarCodeHeight, "Bar Code Height"}, {txtLabelHeight, "Label Height"}, {txtMargin, "Margin"},
        {txtBarCodeLength, "Bar Code Length"}, {txtLabelLength, "Label Length"},  {txtQuantity, "Quantity Labels"},
    };
    int row = 0;
    // Size boxes fill three rows in label-and-box column pairs: the first three take columns 0 and
    // 1, the next three take 2 and 3. Each box's focus-out rule runs through the event filter.
    for (const auto &[box, caption] : boxes) {
        auto *label = new QLabel(QLatin1String(caption), frame);
        label->setBuddy(box);
        grid->addWidget(label, row % 3, (row / 3) * 2);
        grid->addWidget(box, row % 3, (row / 3) * 2 + 1);
        box->installEventFilter(this);
        ++row;
    }
    grid->addWidget(chkWdescription, 0, 4);
    grid->addWidget(chkWPrice, 1, 4);
    grid->addWidget(chkWBarCode, 2, 4);
    grid->addWidget(chkWCode, 0, 5);
    grid->addWidget(chkTwoCol, 1, 5);
    grid->addWidget(chkWShape, 2, 5);
    grid->addWidget(chkRounded, 3, 5);
    return frame;
}

QWidget *LabelBC::buildButtons()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const char *name, const QString &caption, std::function<void()> slot) {
        auto *button = new QPushButton(caption, bar);
        button->setObjectName(QLatin1String(name));
        // With autoDefault off, Enter in a text box presses no button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(slot));
        row->addWidget(button);
        return button;
    };
    cmdFont = add("cmdFont", QStringLiteral("&Font"), [this] { cmdFont_Click(); });
    cmdPageSetup = add("cmdPageSetup", QStringLiteral("Pa&ge Setup"), [this] { cmdPageSetup_Click(); });
    row->addStretch();
    // The Print button's object name is "cmdType", not "cmdPrint".
    cmdPrint = add("cmdType", QStringLiteral("&Print"), [this] { cmdPrint_Click(); });
    cmdClose = add("cmdClose", QStringLiteral("&Close"), [this] { reject(); });
    return bar;
}

void LabelBC::connectChanges()
{
    // clicked fires only on user action, so Form_Load's setChecked does not refresh the label.
    // Form_Load calls RefreshLabel itself.
    for (QRadioButton *option : optBarCode)
        connect(option, &QRadioButton::clicked, this, &LabelBC::RefreshLabel);
    for (QCheckBox *box : {chkWdescription, chkWPrice, chkWBarCode, chkWCode, chkRounded})
        connect(box, &QCheckBox::clicked, this, &LabelBC::RefreshLabel);
    // toggled also fires when the check is changed in code, so the quantity rule runs on every
    // change of the two-column box.
    connect(chkTwoCol, &QCheckBox::toggled, this, [this] { applyQuantityRule(); });
}

bool LabelBC::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus entering one of the three text boxes changes the Font button's target. The size
    // boxes leave it unchanged.
    if (event->type() == QEvent::FocusIn
        && (watched == txtDescription || watched == txtSalesPrice || watched == txtDataEnCode))
        m_fontTarget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtDescription || watched == txtSalesPrice || watched == txtDataEnCode)
            RefreshLabel();
        else if (watched == txtMargin)
            txtMargin_LostFocus();
        else if (watched == txtQuantity)
            txtQuantity_LostFocus();
        else if (watched == txtLabelHeight)
            txtLabelHeight_LostFocus();
        else if (watched == txtLabelLength)
            txtLabelLength_LostFocus();
        else if (watched == txtBarCodeHeight)
            txtBarCodeHeight_LostFocus();
        else if (watched == txtBarCodeLength)
            txtBarCodeLength_LostFocus();
    }
    // The event is never consumed, so the boxes still get their focus events.
    return QDialog::eventFilter(watched, event);
}

void LabelBC::Form_Load()
{
    txtDataEnCode->setText(pbProductCode);
    txtDescription->setPlainText(pbInvDescription);
    // The price is shown with a space on each side.
    txtSalesPrice->setText(QLatin1Char(' ') + pbSalesPrice + QLatin1Char(' '));
    optBarCode[kCode39Option]->setChecked(true);
    m_fontTarget = txtDescription;
    // Runs the refresh explicitly, because the option was checked in code and clicked did not
    // fire.
    RefreshLabel();
    StatusBar1->showMessage(QStringLiteral("Create any label"));
}

print::PrintFont LabelBC::fontOf(const QWidget *box) const
{
    // A box that is neither the price nor the code box maps to the description font, and setFontOf
    // below follows the same rule.
    if (box == txtSalesPrice)
        return m_priceFont;
    if (box == txtDataEnCode)
        return m_codeFont;
    return m_descriptionFont;
}

void LabelBC::setFontOf(QWidget *box, const print::PrintFont &font)
{
    if (box == txtSalesPrice)
        m_priceFont = font;
    else if (box == txtDataEnCode)
        m_codeFont = font;
    else
        m_descriptionFont = font;
    // The box shows the chosen font, so the sample matches what is stored.
    box->setFont(font.toQFont());
}

void LabelBC::cmdFont_Click()
{
    CommonDlg &dialog = *m_dialog;
    const print::PrintFont current = fontOf(m_fontTarget);
    dialog.CancelError = true;
    dialog.FLAGS = 3;
    dialog.FontBold = current.bold;
    dialog.FontItalic = current.italic;
    dialog.FontName = current.name;
    // The dialog takes a whole size: the initial 8.25 points becomes 8.
    dialog.FontSize = int(std::lround(current.size));
    dialog.FontStrikethru = current.strikethrough;
    dialog.FontUnderline = current.underline;
    dialog.hOwner = this;
    // A cancelled dialog leaves the font as it was.
    if (!dialog.ShowFont())
        return;
    // Starts from the current font, so fields the dialog does not return keep their values.
    print::PrintFont chosen = current;
    chosen.name = dialog.FontName;
    chosen.size = dialog.FontSize;
    chosen.bold = dialog.FontBold;
    chosen.italic = dialog.FontItalic;
    chosen.underline = dialog.FontUnderline;
    chosen.strikethrough = dialog.FontStrikethru;
    setFontOf(m_fontTarget, chosen);
    RefreshLabel();
}

void LabelBC::cmdPageSetup_Click()
{
    CommonDlg &dialog = *m_dialog;
    dialog.DialogTitle = QStringLiteral("Page Setup");
    dialog.CancelError = true;
    // Edits the shared printer in place, so the next print uses these settings.
    dialog.ShowPrinter();
}

LabelSheetSpec LabelBC::sheet() const
{
    LabelSheetSpec s;
    // The sheet gets members set elsewhere, such as the encoded data, symbology and sizes,
    // together with the boxes' current texts, fonts and check states. The quantity goes as raw
    // text.
    s.strDataToEncode = strDataToEncode;
    s.pbDataCodeN = pbDataCodeN;
    s.TypeOfBarCode = TypeOfBarCode;
    s.mbMargin = mbMargin;
    s.mbLWidth = mbLWidth;
    s.mbLHeight = mbLHeight;
    s.mbBWidth = mbBWidth;
    s.mbBHeight = mbBHeight;
    s.quantity = txtQuantity->text();
    s.description = txtDescription->toPlainText();
    s.price = txtSalesPrice->text();
    s.descriptionFont = m_descriptionFont;
    s.priceFont = m_priceFont;
    s.codeFont = m_codeFont;
    s.twoColumns = chkTwoCol->isChecked();
    s.withoutShape = chkWShape->isChecked();
    s.withoutDescription = chkWdescription->isChecked();
    s.withoutPrice = chkWPrice->isChecked();
    s.withoutBarCode = chkWBarCode->isChecked();
    s.withoutCode = chkWCode->isChecked();
    return s;
}

void LabelBC::cmdPrint_Click()
{
    // Builds the sheet when Print is pressed, so it reflects the dialog's state at that moment.
    showLabelSheet(sheet(), *m_printer, this);
}

void openLabelWizard(const QString &code, const QString &description, const QString &price, QWidget *parent)
{
    // The wizard lives only for this call. Its fields are set before Form_Load, which reads them,
    // and the modal run returns when it closes.
    LabelBC wizard(parent);
    wizard.pbProductCode = code;
    wizard.pbInvDescription = description;
    wizard.pbSalesPrice = price;
    wizard.Form_Load();
    ui::execModal(wizard);
}

}  // namespace tiz::templates
