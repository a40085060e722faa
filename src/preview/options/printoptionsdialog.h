#pragma once

#include "preview/options/documentprintsettings.h"
#include "preview/options/printoptionslayout.h"

#include <QDialog>
#include <QMap>
#include <QSet>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tiz::preview {

// The print options of one kind: captions, "Don't print" switches, six
// font groups, the logo and, for documents, the tax keys of the kind's
// print-settings section. One window for documents, statements and payments,
// laid out by the family's description.
class PrintOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // `section` is the kind ("Invoice", "Customer", "PaymentVen" ...).
    PrintOptionsDialog(const QString &section, const QString &settingsPath, QWidget *parent = nullptr);

    const QString &section() const { return m_section; }

    // The captions the company gives print (its screen template's, by n of
    // "Label<n>"): a box left empty prints them, before the layout's own.
    // Call before loadSettings().
    void setCompanyCaptions(QMap<int, QString> captions) { m_companyCaptions = std::move(captions); }

    // Fills the controls from the section; a caption over the limit never
    // reaches here (the file keeps 199 characters).
    void loadSettings();
    // Stores every key of the family; false (and a message) leaves the
    // window open.
    bool storeSettings();

    void cmdOk_Click();
    void cmdFont_Click(int button);
    void cmdLogo_Click();

private:
    void buildControls();
    QGridLayout *regionGrid(PrintOptionsRegion region);
    void place(QWidget *widget, const PrintOptionsPlace &where, int columnSpan = 1);
    void applyVisibility();
    void showFont(int font);
    void showLogo(const QString &path);
    QString boxText(int n) const;
    void setBoxText(int n, const QString &text);
    void showPrintedCaption(int n);
    // What the page prints for caption n while this machine gives none.
    QString givenBackCaption(int n) const;
    QString boxName(const PrintOptionsBox &box) const;
    QWidget *box(int n) const { return m_boxes.value(n); }
    const PrintOptionsFontButton *buttonOfFont(int font) const;

    QString m_section;
    QString m_settingsPath;
    const PrintOptionsDescription &m_description;
    QMap<PrintOptionsRegion, QGridLayout *> m_regions;
    QMap<int, QWidget *> m_boxes;
    QSet<int> m_printedHints;  // empty boxes showing what the page prints
    QMap<int, QString> m_companyCaptions;
    QMap<int, QCheckBox *> m_switches;
    QMap<PrintOptionsTax, QWidget *> m_tax;
    std::array<PrintFontSetting, PrintSettingsKeys::FontCount> m_fonts;
    QLabel *Picture1 = nullptr;
};

// Opens the print options of a kind modally over `owner` (the editors' and
// lists' "Page Options"), with the captions the company gives the kind's
// print; true when the user confirmed with OK.
bool openPrintOptions(const QString &section, QWidget *owner, const QMap<int, QString> &companyCaptions = {});

}  // namespace tiz::preview
