/*
 * Wraps a page display list in a private PreviewWindow subclass whose only command is printing,
 * and shows it modally; the print dialog picks the range and PrintPageRange sends those pages as
 * one job.
 */
#include "preview/window/pagelistpreview.h"

#include "controls/commondlg.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/ui/dialogs.h"
#include "preview/window/displaylistpagesource.h"
#include "preview/window/pageprinter.h"
#include "preview/window/previewwindow.h"
#include "preview/window/printdialogrange.h"

#include <QApplication>
#include <QPrinter>

namespace tiz::preview {

namespace {

    class PageListPreview : public PreviewWindow
    {
    public:
        PageListPreview(const print::PageDisplayList &pages, QSizeF pageSize, QWidget *parent)
            : PreviewWindow(parent)
            , m_source(&pages, pages.lastPage(), pageSize, 0, 0)
            , m_dialog(new CommonDlg(this))
        {
            // The dialog only supplies the printer and the print dialog; as a child of the window
            // it is deleted with it.
            m_dialog->hide();
            setPageSource(&m_source);
        }

    protected:
        void printCommand() override
        {
            const int count = PageCount();
            if (count < 1)
                return;
            QPrinter &printer = m_dialog->printer();
            const std::optional<PageRange> range = AskPrintRange(*m_dialog, printer, count);
            // Without a range nothing is printed.
            if (!range)
                return;
            QString error;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool printed = PrintPageRange(printer, m_source, range->from, range->to, error);
            // The cursor is restored before any error box appears.
            QApplication::restoreOverrideCursor();
            if (!printed)
                ui::msgBox(error);
        }

    private:
        DisplayListPageSource m_source;
        CommonDlg *m_dialog;
    };

} // namespace

void showPageList(const print::PageDisplayList &pages, const QString &title, QWidget *parent,
    double pageWidth, double pageHeight)
{
    PageListPreview window(pages, QSizeF(pageWidth, pageHeight), parent);
    window.setWindowTitle(title);
    ui::execModal(window);
}

} // namespace tiz::preview
