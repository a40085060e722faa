/*
 * Fills the shared print dialog for a preview of pageCount pages, shows it, and turns its flags
 * and page boxes into a range through PrintRangeFromDialog; the printer is changed only when a
 * range comes back.
 */
#include "preview/window/printdialogrange.h"

#include "controls/commondlg.h"

#include <QPrinter>

namespace tiz::preview {

std::optional<PageRange> AskPrintRange(CommonDlg &dialog, QPrinter &printer, int pageCount)
{
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.FLAGS = CommonDlg::PD_NOSELECTION;
    dialog.FromPage = 1;
    dialog.ToPage = pageCount;
    dialog.Copies = 1;
    dialog.Min = 1;
    dialog.Max = pageCount;
    if (!dialog.ShowPrinter())
        return std::nullopt;
    const std::optional<PageRange> range =
        PrintRangeFromDialog(dialog.FLAGS, dialog.FromPage, dialog.ToPage, pageCount);
    if (!range)
        return std::nullopt;
    // A copy count of zero or less prints one copy.
    printer.setCopyCount(dialog.Copies > 0 ? dialog.Copies : 1);
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    return range;
}

}  // namespace tiz::preview
