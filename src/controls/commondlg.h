#pragma once

#include "controls/commondlgerror.h"
#include "platform/ui/responder.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;

// The control forms place on themselves to ask for a file to open or save,
// a font, a colour, the page set-up or the printer. Each Show... method runs
// its dialog through the dialog seam and returns True when it was confirmed.
// A cancelled dialog follows the old protocol as well: with CancelError set,
// the open, save, colour and page set-up dialogs leave error 32755 in
// Err(), and the font and print dialogs set FLAGS to 0.
class CommonDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CommonDlg(QWidget *parent = nullptr);
    ~CommonDlg() override;

    // Flag values of the dialogs' outcome.
    static constexpr long kFileConfirmed = 512;
    static constexpr long kFontFlags = 0x12143;
    // Print dialog flags (in and out).
    static constexpr long PD_SELECTION = 0x1;
    static constexpr long PD_PAGENUMS = 0x2;
    static constexpr long PD_NOSELECTION = 0x4;
    static constexpr long PD_NOPAGENUMS = 0x8;
    static constexpr long PD_COLLATE = 0x10;
    static constexpr long PD_PRINTTOFILE = 0x20;
    static constexpr long PD_DISABLEPRINTTOFILE = 0x80000;
    static constexpr long PD_HIDEPRINTTOFILE = 0x100000;
    static constexpr long PD_CURRENTPAGE = 0x400000;
    static constexpr long PD_NOCURRENTPAGE = 0x800000;

    QWidget *hOwner = nullptr;  // nullptr: the control's own window
    QString DefaultExt;
    long FLAGS = 0;
    int Copies = 0;
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    bool CancelError = false;
    // Only one file is returned; no form of the program asks for several.
    bool MultiSelect = false;
    QString DefaultFilename;
    QString FileName() const { return DefaultFilename; }
    void setFileName(const QString &name) { DefaultFilename = name; }
    QString DialogTitle;
    QString InitialDir;
    QString Filter;
    int FilterIndex = 1;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 10;
    int FontCharSet = 0;
    std::int32_t FontColor = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    bool ShowOpen();
    // The save dialog asks before an existing file is chosen, unless the
    // caller says it asks its own question (ReplaceQuestion::Caller).
    bool ShowSave(tiz::ui::ReplaceQuestion replaceQuestion = tiz::ui::ReplaceQuestion::Dialog);
    bool ShowFont();
    // The chosen colour (0x00BBGGRR); nothing when cancelled.
    std::optional<std::int32_t> ShowColor();
    bool ShowPageSetup();
    bool ShowPrinter();

    // The error of the last cancelled dialog (CancelError set); reset by
    // every Show... call.
    const std::optional<CommonDlgError> &Err() const { return m_error; }

    // The application's printer the print dialog reads and sets (one of the
    // control's own unless a caller hands its own, not owned).
    QPrinter &printer();
    void setPrinter(QPrinter *printer);

private:
    bool showFile(tiz::ui::FileRequest::Mode mode, tiz::ui::ReplaceQuestion replaceQuestion);
    void cancelled();
    QWidget *owner();

    std::optional<CommonDlgError> m_error;
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter *m_printer = nullptr;
};
