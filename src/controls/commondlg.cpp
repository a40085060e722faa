/*
 * Runs the file, font, colour, page set-up and print dialogs for the CommonDlg control and copies
 * the user's answers back into its public fields. Each Show method first clears the stored error
 * and builds its request from the fields. It then runs the dialog through tiz::ui::responder() or
 * tiz::ui::execModal with owner() as parent. On cancel with CancelError set, it records the cancel
 * error or zeroes FLAGS, depending on the dialog. Colours cross as 32-bit 0x00BBGGRR numbers.
 */
#include "controls/commondlg.h"

#include "controls/filefilter.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

std::int32_t oleColour(const QColor &colour)
{
    // Red sits in the low byte: pure red (255,0,0) gives 0x0000FF and pure blue gives 0xFF0000.
    return std::int32_t(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

QColor fromOleColour(std::int32_t colour)
{
    // The top byte is ignored.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

CommonDlg::CommonDlg(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CommonDlg"));
    // A control without a face of its own at run time.
    setFixedSize(25, 24);
    // Hidden: the control carries only settings and methods.
    hide();
}

CommonDlg::~CommonDlg() = default;

QPrinter &CommonDlg::printer()
{
    // A printer handed in through setPrinter wins. Otherwise one is created on first use and kept,
    // so print settings carry over between calls.
    if (m_printer)
        return *m_printer;
    if (!m_ownPrinter)
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);  // the device's own dots
    return *m_ownPrinter;
}

void CommonDlg::setPrinter(QPrinter *printer)
{
    m_printer = printer;
}

QWidget *CommonDlg::owner()
{
    // Parent for the dialogs: hOwner when it is set, else the control's top-level window.
    return hOwner ? hOwner : window();
}

void CommonDlg::cancelled()
{
    CommonDlgError error;
    error.number = CommonDlgError::kCancelNumber;
    // The source is the running executable's name, without its folder or extension.
    error.source = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    error.description = QStringLiteral("Cancel was selected.");
    error.helpFile = QStringLiteral("cmdlg98.chm");
    error.helpContext = CommonDlgError::kCancelNumber;
    // Only stored; the caller reads it through Err() until the next Show call resets it.
    m_error = error;
}

bool CommonDlg::showFile(tiz::ui::FileRequest::Mode mode, tiz::ui::ReplaceQuestion replaceQuestion)
{
    m_error.reset();
    tiz::ui::FileRequest request;
    request.mode = mode;
    request.replaceQuestion = replaceQuestion;
    request.title = DialogTitle;
    request.filter = FileFilter::dialogFilter(Filter);
    const QStringList entries = FileFilter::entries(Filter);
    // FilterIndex is 1-based, and out of range means no entry is preselected. With two pairs,
    // index 2 picks the second entry.
    if (FilterIndex >= 1 && FilterIndex <= entries.size())
        request.selectedFilter = entries.at(FilterIndex - 1);
    // The start path is the default file name inside InitialDir when both are given, and whichever
    // one is set otherwise.
    request.initialPath = DefaultFilename.isEmpty()
                              ? InitialDir
                              : (InitialDir.isEmpty() ? DefaultFilename : QDir(InitialDir).filePath(DefaultFilename));
    // The open dialog gets the default extension as well, so what it shows
    // matches the name the control returns.
    request.defaultSuffix = DefaultExt;
    // Cleared before the dialog runs, so a cancelled dialog leaves FileName() empty.
    DefaultFilename.clear();
    const QString chosen = tiz::ui::responder().file(request);
    if (chosen.isEmpty()) {
        if (CancelError)
            cancelled();
        return false;
    }
    // A name returned without an extension gets DefaultExt: "report" with "txt" becomes
    // "report.txt".
    DefaultFilename = FileFilter::withDefaultExtension(chosen, DefaultExt);
    // On success FLAGS is overwritten, not combined with its earlier value.
    FLAGS = kFileConfirmed;
    return true;
}

bool CommonDlg::ShowOpen()
{
    return showFile(tiz::ui::FileRequest::Mode::Open, tiz::ui::ReplaceQuestion::Dialog);
}

bool CommonDlg::ShowSave(tiz::ui::ReplaceQuestion replaceQuestion)
{
    return showFile(tiz::ui::FileRequest::Mode::Save, replaceQuestion);
}

bool CommonDlg::ShowFont()
{
    m_error.reset();
    QFont initial(FontName);
    // The size is kept within 1..72 points for the dialog, so 0 starts it at 1.
    initial.setPointSize(std::clamp(FontSize, 1, 72));
    if (FontBold)
        initial.setWeight(QFont::Bold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikethru);
    // Set before the dialog runs, so a cancel without CancelError leaves this value in FLAGS.
    FLAGS = kFontFlags;
    const std::optional<QFont> chosen = tiz::ui::responder().font(initial, QStringLiteral("Font"));
    if (!chosen) {
        if (CancelError)
            FLAGS = 0;
        return false;
    }
    FontName = chosen->family();
    // Fractional sizes are rounded: 10.5 points becomes 11.
    FontSize = int(std::lround(chosen->pointSizeF()));
    // Only the two plain weights change the bold flag.
    if (chosen->weight() == QFont::Normal)
        FontBold = false;
    else if (chosen->weight() == QFont::Bold)
        FontBold = true;
    FontItalic = chosen->italic();
    FontUnderline = chosen->underline();
    FontStrikethru = chosen->strikeOut();
    return true;
}

std::optional<std::int32_t> CommonDlg::ShowColor()
{
    m_error.reset();
    // Qt's colour dialog keeps the custom colours between calls.
    const std::optional<QColor> chosen = tiz::ui::responder().color(fromOleColour(0), QStringLiteral("Color"));
    if (!chosen) {
        if (CancelError)
            cancelled();
        return std::nullopt;
    }
    return oleColour(*chosen);
}

bool CommonDlg::ShowPageSetup()
{
    m_error.reset();
    // Nothing the dialog returns is kept: it works on a printer of its own.
    QPrinter scratch;
    QPageSetupDialog dialog(&scratch, owner());
    if (tiz::ui::execModal(dialog) == QDialog::Accepted)
        return true;
    if (CancelError)
        cancelled();
    return false;
}

bool CommonDlg::ShowPrinter()
{
    m_error.reset();
    QPrinter &target = printer();
    QPrintDialog dialog(&target, owner());
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // Each PD_NO..., PD_DISABLE... or PD_HIDE... flag turns off its option. The current-page
    // option needs PD_CURRENTPAGE without PD_NOCURRENTPAGE.
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(FLAGS & PD_NOSELECTION));
    options.setFlag(QAbstractPrintDialog::PrintPageRange, !(FLAGS & PD_NOPAGENUMS));
    options.setFlag(QAbstractPrintDialog::PrintToFile, !(FLAGS & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)));
    options.setFlag(QAbstractPrintDialog::PrintCurrentPage, (FLAGS & PD_CURRENTPAGE) && !(FLAGS & PD_NOCURRENTPAGE));
    options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOptions(options);

    // Min below 1 becomes 1, and when Max is not above Min the top is Min + 1000. From is clamped
    // into those bounds and To into from..top. Example: Min 0, Max 0, FromPage 5, ToPage 2 gives
    // bounds 1..1000 with from 5 and to 5.
    const int lowest = Min < 1 ? 1 : Min;
    const int highest = Min >= Max ? Min + 1000 : Max;
    const int from = std::clamp(FromPage < 1 ? 1 : FromPage, lowest, highest);
    const int to = std::clamp(ToPage < FromPage ? from : ToPage, from, highest);
    dialog.setMinMax(lowest, highest);
    dialog.setFromTo(from, to);
    // Copies of 0 or less keep the printer's current count.
    if (Copies > 0)
        target.setCopyCount(Copies);
    target.setCollateCopies(FLAGS & PD_COLLATE);
    if (FLAGS & PD_PAGENUMS)
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    else if (FLAGS & PD_SELECTION)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);

    if (tiz::ui::execModal(dialog) != QDialog::Accepted) {
        if (CancelError)
            FLAGS = 0;
        return false;
    }
    // The range, collate and print-to-file bits are rebuilt from the printer; every other input
    // bit is kept.
    long flags = FLAGS & ~(PD_SELECTION | PD_PAGENUMS | PD_CURRENTPAGE | PD_COLLATE | PD_PRINTTOFILE);
    switch (target.printRange()) {
    case QPrinter::Selection: flags |= PD_SELECTION; break;
    case QPrinter::PageRange: flags |= PD_PAGENUMS; break;
    case QPrinter::CurrentPage: flags |= PD_CURRENTPAGE; break;
    case QPrinter::AllPages: break;
    }
    if (target.collateCopies())
        flags |= PD_COLLATE;
    if (!target.outputFileName().isEmpty())
        flags |= PD_PRINTTOFILE;
    FLAGS = flags;
    // When the printer reports 0, the page value sent into the dialog is kept.
    FromPage = target.fromPage() > 0 ? target.fromPage() : from;
    ToPage = target.toPage() > 0 ? target.toPage() : to;
    Copies = target.copyCount();
    return true;
}
