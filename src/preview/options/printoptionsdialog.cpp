/*
 * Builds and runs the modal print-options window for one print-settings section. The constructor
 * takes the family's PrintOptionsLayout description and creates caption boxes, switches, tax
 * controls, font buttons and the logo inside four region frames. loadSettings() then fills these
 * from DocumentPrintSettings. Ok runs storeSettings(), which reloads the section, overlays what
 * the window shows and saves it. Fonts are edited in m_fonts, a working copy shown on each group's
 * sample box and followers until Ok writes it, while a chosen logo is written at once, whatever
 * button closes the window. openPrintOptions() runs the steps in the order construct, set company
 * captions, load, execute.
 */
#include "preview/options/printoptionsdialog.h"

#include "core/windows/keys/entermoveson.h"
#include "core/settings/modini.h"
#include "core/windows/waitcursor.h"
#include "preview/options/printedcaptions.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::preview {

namespace printoptionsdialog_detail {

// The description gives the window size in twips; dividing by 15 converts it to pixels, e.g. 7200
// twips becomes 480 px.
constexpr double kTwipsPerPixel = 15.0;

// The colour text is a decimal 0x00BBGGRR with red in the low byte: "255" gives pure red and
// "16711680" gives pure blue. Text that is not an integer gives black.
QColor colourOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return Qt::black;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// An empty font name falls back to Arial, and a size that is not positive falls back to the
// group's default size.
QFont qtFontOf(const core::PrintFont &font, int group)
{
    QFont f(font.name.isEmpty() ? QStringLiteral("Arial") : font.name);
    const double points = font.points();
    f.setPointSizeF(points > 0 ? points : PrintSettingsKeys::defaultFontSize(group).toDouble());
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethru);
    return f;
}

// These names become the tax controls' object names, and for the rate boxes also their accessible
// names.
QString taxName(PrintOptionsTax which)
{
    switch (which) {
    case PrintOptionsTax::Rate1:
        return QStringLiteral("TaxRate(1)");
    case PrintOptionsTax::Rate2:
        return QStringLiteral("TaxRate(2)");
    case PrintOptionsTax::Calc1:
        return QStringLiteral("CalcTax(1)");
    case PrintOptionsTax::Calc2:
        return QStringLiteral("CalcTax(2)");
    case PrintOptionsTax::Shipping1:
        return QStringLiteral("TaxShipping(1)");
    case PrintOptionsTax::Shipping2:
        return QStringLiteral("TaxShipping(2)");
    }
    return {};
}

// Rates are edited in line edits, and the calc and shipping switches in check boxes; buildControls
// and the casts in load and store rely on this split.
bool isRate(PrintOptionsTax which)
{
    return which == PrintOptionsTax::Rate1 || which == PrintOptionsTax::Rate2;
}

// A rate as typed is a number in the C form or the user's own; a blank box
// (a document without that tax) is no rate at all and passes.
bool rateIsNumber(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return true;
    bool ok = false;
    // The C locale is tried first, so "7.5" passes in any locale; the user's locale is tried next,
    // so "7,5" passes where the comma is the decimal separator.
    QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok)
        QLocale().toDouble(typed.trimmed(), &ok);
    return ok;
}

}  // namespace printoptionsdialog_detail

PrintOptionsDialog::PrintOptionsDialog(const QString &section, const QString &settingsPath, QWidget *parent)
    : QDialog(parent),
      m_section(section),
      m_settingsPath(settingsPath),
      m_description(PrintOptionsLayout::of(PrintSettingsKeys::familyOf(section)))
{
    // The object name depends on the family: Documents, Payments, and otherwise Statements.
    setObjectName(m_description.family == PrintSettingsFamily::Documents  ? QStringLiteral("frmProperties")
                   : m_description.family == PrintSettingsFamily::Payments ? QStringLiteral("frmPropPay")
                                                                           : QStringLiteral("frmPropStatement"));
    setWindowTitle(PrintOptionsLayout::caption(section));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(m_description.darkBackground
                      ? QStringLiteral("QDialog, QGroupBox { background-color: #404040; color: white; }"
                                       " QCheckBox { color: yellow; }")
                      : QStringLiteral("QDialog, QGroupBox { background-color: #D4D0C8; }"
                                       " QCheckBox { color: black; }"));
    // The controls must exist before the Ok lookup below, since findChild has to find cmdOk.
    buildControls();
    const double perPixel = printoptionsdialog_detail::kTwipsPerPixel;
    resize(int(m_description.widthTwips / perPixel), int(m_description.heightTwips / perPixel));
    // Enter in a box presses Ok, the window's default; on another button it
    // presses that one.
    tiz::core::EnterMovesOn::install(*this, *findChild<QPushButton *>(QStringLiteral("cmdOk")));
}

QGridLayout *PrintOptionsDialog::regionGrid(PrintOptionsRegion region)
{
    return m_regions.value(region);
}

void PrintOptionsDialog::place(QWidget *widget, const PrintOptionsPlace &where, int columnSpan)
{
    // Each control goes into its region's grid at the described row and column, one row high.
    regionGrid(where.region)->addWidget(widget, where.row, where.column, 1, columnSpan);
}

void PrintOptionsDialog::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    // The four region frames are stacked top to bottom in this order, and each gets its own grid,
    // looked up by regionGrid().
    const std::pair<PrintOptionsRegion, const char *> regions[] = {
        {PrintOptionsRegion::Header, "Frame1"},
        {PrintOptionsRegion::Headings, "Frame2"},
        {PrintOptionsRegion::Footer, "Frame3"},
        {PrintOptionsRegion::Comments, "Frame4"},
    };
    for (const auto &[region, name] : regions) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QLatin1String(name));
        m_regions[region] = new QGridLayout(frame);
        m_regions[region]->setContentsMargins(4, 4, 4, 4);
        outer->addWidget(frame);
    }
    // Multi-line captions use a plain text edit in which Tab moves focus rather than inserting a
    // tab, and whose height is capped at 60 px.
    for (const PrintOptionsBox &b : m_description.boxes) {
        QWidget *w = b.multiLine ? static_cast<QWidget *>(new QPlainTextEdit(this)) : new QLineEdit(this);
        w->setObjectName(QStringLiteral("txtFields(%1)").arg(b.n));
        w->setAccessibleName(boxName(b));
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            plain->setTabChangesFocus(true);
            plain->setMaximumHeight(60);
        }
        place(w, b.place);
        // A box the description marks hidden stays hidden, because applyVisibility() only revisits
        // the other boxes.
        w->setVisible(!b.hidden);
        // m_boxes is keyed by caption number; box(n), boxText(), loadSettings() and
        // storeSettings() all look captions up through it.
        m_boxes[b.n] = w;
    }
    for (const PrintOptionsSwitch &s : m_description.switches) {
        auto *check = new QCheckBox(QLatin1String(s.caption), this);
        check->setObjectName(QStringLiteral("chkFields(%1)").arg(s.n));
        check->setAccessibleName(QStringLiteral("%1 (switch %2)").arg(QLatin1String(s.caption)).arg(s.n));
        if (s.toolTip)
            check->setToolTip(QLatin1String(s.toolTip));
        place(check, s.place);
        m_switches[s.n] = check;
    }
    for (const PrintOptionsTaxControl &t : m_description.taxControls) {
        QWidget *w = printoptionsdialog_detail::isRate(t.which) ? static_cast<QWidget *>(new QLineEdit(this))
                                     : new QCheckBox(QLatin1String(t.caption), this);
        w->setObjectName(printoptionsdialog_detail::taxName(t.which));
        w->setAccessibleName(printoptionsdialog_detail::isRate(t.which) ? printoptionsdialog_detail::taxName(t.which) : QLatin1String(t.caption));
        place(w, t.place);
        m_tax[t.which] = w;
    }
    for (const PrintOptionsFontButton &f : m_description.fontButtons) {
        auto *button = new QPushButton(QLatin1String(f.caption), this);
        button->setObjectName(QStringLiteral("cmdFont%1").arg(f.button));
        button->setAccessibleName(QString::fromLatin1(f.caption).remove(QLatin1Char('&')));
        // The lambda captures the font group number, so every font button shares cmdFont_Click and
        // tells it which group to edit.
        connect(button, &QPushButton::clicked, this, [this, font = f.font] { cmdFont_Click(font); });
        place(button, f.place);
    }
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(64, 48);
    Picture1->setScaledContents(true);
    Picture1->setFrameShape(QFrame::Box);
    auto *cmdLogo = new QPushButton(QStringLiteral("&Logo"), this);
    cmdLogo->setObjectName(QStringLiteral("cmdLogo"));
    cmdLogo->setAccessibleName(QStringLiteral("Logo"));
    connect(cmdLogo, &QPushButton::clicked, this, &PrintOptionsDialog::cmdLogo_Click);
    place(Picture1, m_description.logo);
    // The logo button sits two rows below the picture, in the same region and column.
    place(cmdLogo, {m_description.logo.region, m_description.logo.row + 2, m_description.logo.column});

    auto *buttons = new QHBoxLayout;
    auto *cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAccessibleName(QStringLiteral("Ok"));
    auto *cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(cmdOk, &QPushButton::clicked, this, &PrintOptionsDialog::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Documents put Ok and Cancel at the left; the other families push them to the right.
    if (m_description.family == PrintSettingsFamily::Documents) {
        buttons->addWidget(cmdOk);
        buttons->addWidget(cmdCancel);
        buttons->addStretch();
    } else {
        buttons->addStretch();
        buttons->addWidget(cmdOk);
        buttons->addWidget(cmdCancel);
    }
    outer->addLayout(buttons);
    // Runs once every control exists and applies the section's own hiding rules on top of the
    // family layout.
    applyVisibility();
}

void PrintOptionsDialog::applyVisibility()
{
    for (const PrintOptionsBox &b : m_description.boxes)
        if (!b.hidden)
            m_boxes[b.n]->setVisible(!PrintOptionsLayout::boxHidden(m_section, b.n));
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setVisible(!PrintOptionsLayout::switchHidden(m_section, it.key()));
    for (auto it = m_tax.cbegin(); it != m_tax.cend(); ++it)
        it.value()->setVisible(!PrintOptionsLayout::taxHidden(m_section, it.key()));
}

// A caption number with no box yields an empty string.
QString PrintOptionsDialog::boxText(int n) const
{
    if (auto *line = qobject_cast<QLineEdit *>(box(n)))
        return line->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(box(n)))
        return text->toPlainText();
    return {};
}

void PrintOptionsDialog::setBoxText(int n, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box(n)))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box(n)))
        plain->setPlainText(text);
}

// A box is named by what it captions on the page: the printed caption
// without its colon, else the dialog's own default; a column's heading says
// so, as a header caption may read the same ("Date").
QString PrintOptionsDialog::boxName(const PrintOptionsBox &box) const
{
    // Box 6, the title, is always named "Title", whatever it holds.
    constexpr int titleLabel = 6;
    if (box.n == titleLabel)
        return QStringLiteral("Title");
    // Example: a printed caption "Date:" becomes "Date", or "Date column" when the box is in the
    // Headings region. When neither lookup gives text, the name becomes "Caption 5" for box 5.
    QString caption = PrintedCaptions::of(m_section, box.n).value_or(QString()).trimmed();
    if (caption.isEmpty())
        caption = PrintSettingsKeys::dialogDefault(m_section, box.n).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption = caption.chopped(1).trimmed();
    if (caption.isEmpty())
        return QStringLiteral("Caption %1").arg(box.n);
    return box.place.region == PrintOptionsRegion::Headings ? caption + QStringLiteral(" column") : caption;
}

// A caption nobody gave stays empty, so that OK stores none, and shows what
// the page prints in its place.
void PrintOptionsDialog::showPrintedCaption(int n)
{
    // Recording the number lets storeSettings() leave the key absent while the box stays empty.
    setBoxText(n, QString());
    m_printedHints.insert(n);
}

// A company caption set through setCompanyCaptions() wins over the printed lookup. It is held in
// stored form, so its markers are turned back into line breaks.
QString PrintOptionsDialog::givenBackCaption(int n) const
{
    const QString company = m_companyCaptions.value(n);
    if (!company.trimmed().isEmpty())
        return DocumentPrintSettings::typedCaption(company);
    return PrintedCaptions::of(m_section, n).value_or(QString());
}

// Returns null when no button edits that font group, and showFont() then changes nothing.
const PrintOptionsFontButton *PrintOptionsDialog::buttonOfFont(int font) const
{
    for (const PrintOptionsFontButton &f : m_description.fontButtons)
        if (f.font == font)
            return &f;
    return nullptr;
}

void PrintOptionsDialog::loadSettings()
{
    // A fresh settings object is used, and a failed read is ignored, so the window then shows the
    // defaults.
    DocumentPrintSettings settings(m_section);
    settings.load(m_settingsPath);
    m_printedHints.clear();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        setBoxText(it.key(), settings.label(it.key()));
        // Every box's hint is what prints once it is emptied: the caption
        // then goes back to the company.
        const QString printed = givenBackCaption(it.key());
        if (auto *line = qobject_cast<QLineEdit *>(it.value()))
            line->setPlaceholderText(printed);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(it.value()))
            plain->setPlaceholderText(printed);
        // A box is emptied to show its hint only when the section holds no caption, the label is
        // blank, and something would print in its place; otherwise it shows the label.
        if (!settings.captionStored(it.key()) && settings.label(it.key()).trimmed().isEmpty()
            && !printed.trimmed().isEmpty())
            showPrintedCaption(it.key());
        // Every caption box is made bold here, but showFont(), called after this loop, replaces
        // the whole font of the boxes it covers.
        QFont bold = it.value()->font();
        bold.setBold(true);
        it.value()->setFont(bold);
    }
    // An empty title box shows the section name. load() already substituted the document title for
    // non-statement families, so this mostly shows for Statements.
    if (boxText(6).trimmed().isEmpty())
        setBoxText(6, m_section);
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(settings.check(it.key()));
    const std::pair<PrintOptionsTax, bool> flags[] = {
        {PrintOptionsTax::Calc1, settings.calcTax},         {PrintOptionsTax::Calc2, settings.calcTax2},
        {PrintOptionsTax::Shipping1, settings.taxShipping}, {PrintOptionsTax::Shipping2, settings.taxShipping2},
    };
    // For families without tax controls m_tax has no entry, the cast of null yields null, and the
    // step is skipped.
    for (const auto &[which, on] : flags)
        if (auto *check = qobject_cast<QCheckBox *>(m_tax.value(which)))
            check->setChecked(on);
    if (auto *rate = qobject_cast<QLineEdit *>(m_tax.value(PrintOptionsTax::Rate1)))
        rate->setText(settings.taxRate);
    if (auto *rate = qobject_cast<QLineEdit *>(m_tax.value(PrintOptionsTax::Rate2)))
        rate->setText(settings.taxRate2);
    // m_fonts is the working copy that the font buttons edit and storeSettings() writes back.
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n) {
        m_fonts[std::size_t(n - 1)] = settings.font(n);
        showFont(n);
    }
    // An unreadable logo file leaves the picture box as it was.
    showLogo(DocumentPrintSettings::logo(m_settingsPath));
}

void PrintOptionsDialog::showFont(int font)
{
    const PrintOptionsFontButton *button = buttonOfFont(font);
    if (!button)
        return;
    const PrintFontSetting &setting = m_fonts[std::size_t(font - 1)];
    const QFont qtFont = printoptionsdialog_detail::qtFontOf(setting.font, font);
    QList<int> boxes = button->followers;
    boxes.prepend(button->sampleBox);
    for (int n : boxes) {
        QWidget *w = box(n);
        if (!w)
            continue;
        w->setFont(qtFont);
        QPalette palette = w->palette();
        palette.setColor(QPalette::Text, printoptionsdialog_detail::colourOf(setting.colorText));
        w->setPalette(palette);
    }
}

void PrintOptionsDialog::showLogo(const QString &path)
{
    const QPixmap picture(path);
    if (!picture.isNull())
        Picture1->setPixmap(picture);
}

bool PrintOptionsDialog::storeSettings()
{
    ::Module1::WaitCursor wait;
    QString error;
    if (m_description.family == PrintSettingsFamily::Documents) {
        // Both rates are checked before anything is written, so a bad rate leaves the file
        // untouched; a blank rate passes.
        for (PrintOptionsTax which : {PrintOptionsTax::Rate1, PrintOptionsTax::Rate2}) {
            const QString typed = qobject_cast<QLineEdit *>(m_tax.value(which))->text();
            if (!printoptionsdialog_detail::rateIsNumber(typed)) {
                ui::msgBox(QStringLiteral("The tax rate \"%1\" is not a number.").arg(typed));
                return false;
            }
        }
    }
    // Keys this window does not show (the print choice, the template file)
    // are written back as they stand.
    DocumentPrintSettings settings(m_section);
    // Reloading gives the current stored values and a fresh caption snapshot, so save() writes
    // only captions that differ from the file as it stands now.
    settings.load(m_settingsPath);
    // A box still showing the printed caption as its hint keeps the key as
    // loaded (absent).
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!m_printedHints.contains(it.key()) || !boxText(it.key()).isEmpty())
            settings.setLabel(it.key(), boxText(it.key()));
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        settings.setCheck(it.key(), it.value()->isChecked());
    // Fonts are copied whole from the working copy, including the colour and charset texts that
    // load() brought in.
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n)
        settings.font(n) = m_fonts[std::size_t(n - 1)];
    // Only Documents have tax controls, so only Documents copy the tax fields.
    if (m_description.family == PrintSettingsFamily::Documents) {
        settings.taxRate = qobject_cast<QLineEdit *>(m_tax.value(PrintOptionsTax::Rate1))->text();
        settings.taxRate2 = qobject_cast<QLineEdit *>(m_tax.value(PrintOptionsTax::Rate2))->text();
        auto ticked = [this](PrintOptionsTax which) {
            return qobject_cast<QCheckBox *>(m_tax.value(which))->isChecked();
        };
        settings.calcTax = ticked(PrintOptionsTax::Calc1);
        settings.calcTax2 = ticked(PrintOptionsTax::Calc2);
        settings.taxShipping = ticked(PrintOptionsTax::Shipping1);
        settings.taxShipping2 = ticked(PrintOptionsTax::Shipping2);
    }
    // save() can refuse an over-long value or fail a write; the message is shown and the window
    // stays open.
    if (!settings.save(m_settingsPath, &error)) {
        ui::msgBox(error);
        return false;
    }
    return true;
}

void PrintOptionsDialog::cmdOk_Click()
{
    // The window closes only after a successful store, so a refused value can be corrected in
    // place.
    if (storeSettings())
        accept();
}

void PrintOptionsDialog::cmdFont_Click(int font)
{
    PrintFontSetting &setting = m_fonts[std::size_t(font - 1)];
    QFont initial = printoptionsdialog_detail::qtFontOf(setting.font, font);
    // The font dialog is given a whole point size of at least 1, e.g. 10.5 rounds to 11.
    initial.setPointSize(qMax(1, qRound(initial.pointSizeF())));
    // An empty result means the choice was cancelled, and the group keeps its font.
    const std::optional<QFont> chosen = ui::responder().font(initial, QStringLiteral("Font"));
    if (!chosen)
        return;
    setting.font.name = chosen->family();
    // The size is kept as whole-number text, the form the file stores.
    setting.font.sizeText = QString::number(qMax(1, qRound(chosen->pointSizeF())));
    setting.font.bold = chosen->bold();
    setting.font.italic = chosen->italic();
    setting.font.underline = chosen->underline();
    setting.font.strikethru = chosen->strikeOut();
    // Only the sample boxes change here; the file is written by Ok.
    showFont(font);
}

void PrintOptionsDialog::cmdLogo_Click()
{
    // The stored logo path is offered as the dialog's starting point.
    const QString stored = DocumentPrintSettings::logo(m_settingsPath);
    const QString chosen = ui::openFileName(QStringLiteral("Open"),
                                            QStringLiteral("Graphic Files (*.bmp *.gif *.jpg *.wmf *.ico)"), stored);
    if (chosen.isEmpty())
        return;
    // The file must be readable as an image before it is stored; otherwise a message is shown and
    // nothing is saved.
    QImageReader reader(chosen);
    if (!reader.canRead()) {
        ui::msgBox(QStringLiteral("The file \"%1\" is not a picture.").arg(chosen), ui::vbOKOnly,
                   QStringLiteral("Error Message"));
        return;
    }
    QString error;
    // The logo is written immediately, so Cancel does not undo it.
    if (!DocumentPrintSettings::saveLogo(m_settingsPath, chosen, &error)) {
        ui::msgBox(error, ui::vbOKOnly, QStringLiteral("Error Message"));
        return;
    }
    showLogo(chosen);
}

bool openPrintOptions(const QString &section, QWidget *owner, const QMap<int, QString> &companyCaptions)
{
    PrintOptionsDialog dialog(section, modINI::MainSettingsPath(), owner);
    // Company captions must be set before loadSettings(), since the placeholders and printed hints
    // come from givenBackCaption().
    dialog.setCompanyCaptions(companyCaptions);
    dialog.loadSettings();
    // True only when Ok stored the settings; Cancel or closing the window gives false.
    return ui::execModal(dialog) == QDialog::Accepted;
}

}  // namespace tiz::preview
