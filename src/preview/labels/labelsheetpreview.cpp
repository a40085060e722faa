/*
 * Shows a label sheet in the preview window and prints its pages. The constructor measures the
 * printer's portrait page in twips, builds the page source from the sheet on that page and binds a
 * hidden print dialog to the printer. cmdPrint_Click takes a page range from that dialog, and
 * PrintLabelPages prints it once per copy. installLabelSheetPreview registers the window as the
 * label sheet viewer.
 */
#include "preview/labels/labelsheetpreview.h"

#include "controls/commondlg.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pageprinter.h"
#include "preview/window/printrange.h"
#include "templates/labels/labelsheetviewer.h"

#include <QApplication>
#include <QPrinter>

namespace tiz::preview {

LabelSheetPreview::LabelSheetPreview(const templates::LabelSheetSpec &sheet, QPrinter &printer, QWidget *parent)
    : PreviewWindow(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    m_dialog = new CommonDlg(this);
    m_dialog->hide();
    m_dialog->setPrinter(&m_printer);
    // Only the page height comes from the printer; top, left and bottom margin keep the geometry's
    // defaults.
    const QSizeF page = portraitPage(printer);
    LabelSheetGeometry geometry;
    geometry.pageHeight = page.height();
    m_pages = std::make_unique<LabelSheetPageSource>(sheet, geometry, page.width());
    setPageSource(m_pages.get());
}

LabelSheetPreview::~LabelSheetPreview() = default;

QSizeF LabelSheetPreview::portraitPage(QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    const QSizeF points = layout.fullRect(QPageLayout::Point).size();
    // Twenty twips to the point, rounded: a page 612 points wide is 12240 twips.
    return QSizeF(std::nearbyint(points.width() * 20), std::nearbyint(points.height() * 20));
}

void LabelSheetPreview::cmdPrint_Click()
{
    const int count = PageCount();
    if (count < 1)
        return;
    CommonDlg &dialog = *m_dialog;
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.FLAGS = CommonDlg::PD_NOSELECTION;
    dialog.FromPage = 1;
    dialog.ToPage = count;
    dialog.Copies = 1;
    dialog.Min = 1;
    dialog.Max = count;
    if (!dialog.ShowPrinter())
        return;
    const std::optional<PageRange> range = PrintRangeFromDialog(dialog.FLAGS, dialog.FromPage, dialog.ToPage, count);
    // A range that cannot be made from the dialog's choice prints nothing.
    if (!range)
        return;
    PrintLabelPages(range->from, range->to, std::max(dialog.Copies, 1));
}

bool LabelSheetPreview::PrintLabelPages(int from, int to, int copies)
{
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!m_printer.outputFileName().isEmpty())
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    // Copies come from repeating the job, so each job asks for one; the loop stops at the first
    // failed job.
    m_printer.setCopyCount(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    bool printed = true;
    for (int copy = 0; copy < copies && printed; ++copy)
        printed = PrintPageRange(m_printer, *m_pages, from, to, error);
    // The cursor is restored before any message box is shown.
    QApplication::restoreOverrideCursor();
    if (!printed)
        ui::msgBox(error);
    return printed;
}

void installLabelSheetPreview()
{
    templates::setLabelSheetViewer([](const templates::LabelSheetSpec &sheet, QPrinter &printer, QWidget *parent) {
        LabelSheetPreview window(sheet, printer, parent);
        // A sheet with no labels still opens, with no pages; only labels that exist but fit no row
        // keep the window closed.
        if (window.labelPages().layout().labelCount() > 0 && window.PageCount() < 1) {
            ui::msgBox(QStringLiteral("The label is taller than the page: not one row of labels fits between "
                                      "the margins. Please choose a smaller label height or margin."),
                       ui::vbExclamation);
            return;
        }
        ui::execModal(window);
    });
}

}  // namespace tiz::preview
