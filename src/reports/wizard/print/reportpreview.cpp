/*
 * Drives a ReportPageSource inside the preview window. A zero-interval timer lays out
 * kPagesPerSlice more pages whenever the event loop is free, until the layout finishes or a read
 * fails. Printing first lays out the rest, so the page count is final. A failed read is
 * remembered, stops the slices and shows the connection's errors, and later calls then return at
 * once.
 */
#include "reports/wizard/print/reportpreview.h"

#include "controls/commondlg.h"
#include "core/connection/database.h"
#include "core/windows/waitcursor.h"
#include "platform/print/printercontrol.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pageprinter.h"
#include "preview/window/printdialogrange.h"
#include "reports/wizard/print/reportpagelayout.h"
#include "reports/wizard/print/reportpagesource.h"

#include <QPrinter>
#include <QTimer>

namespace tiz::reports {

namespace reportpreview_detail {
constexpr int kPagesPerSlice = 25;  // keeps the window answering between slices
}

ReportPreview::ReportPreview(db::Connection &connection, std::unique_ptr<ReportPageSource> pages, QWidget *parent)
    : PreviewWindow(parent), m_connection(connection), m_pages(std::move(pages)), m_dialog(new CommonDlg(this)),
      m_slices(new QTimer(this))
{
    m_dialog->hide();
    setPageSource(m_pages.get());
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, [this] { layOutSlice(); });
    // The timer starts only when pages remain, since layOutSlice would just stop it.
    if (!m_pages->layout().finished())
        m_slices->start();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showReadFailure()
{
    m_failed = true;
    m_slices->stop();
    Module1::ShowConnectionErrors(m_connection);
}

void ReportPreview::layOutSlice()
{
    if (m_failed || m_pages->layout().finished()) {
        m_slices->stop();
        return;
    }
    // Asks for 25 pages past those completed: with 40 done it lays out until page 65 or the end of
    // the rows.
    const bool read = m_pages->layOutUntil(m_pages->pageCount() + reportpreview_detail::kPagesPerSlice);
    UpdateNavigation();
    ShowPageNumber();
    if (!read)
        showReadFailure();
    else if (m_pages->layout().finished())
        m_slices->stop();
}

bool ReportPreview::layOutRest()
{
    if (m_failed)
        return false;
    bool read = true;
    {
        // The wait cursor is scoped so it is gone before any error box appears.
        Module1::WaitCursor hourglass;
        read = m_pages->layOutAll();
    }
    m_slices->stop();
    UpdateNavigation();
    ShowPageNumber();
    if (!read)
        showReadFailure();
    return read;
}

void ReportPreview::printCommand()
{
    if (!layOutRest())
        return;
    const int count = PageCount();
    if (count < 1)
        return;
    CommonDlg &dialog = *m_dialog;
    // The report's orientation goes on this print job's printer only.
    QPrinter &printer = dialog.printer();
    print::PrinterControl orientation(printer);
    if (m_pages->layout().design().landscape)
        orientation.ChngOrientationLandscape();
    else
        orientation.ChngOrientationPortrait();
    // When no range comes back, nothing is printed.
    const std::optional<preview::PageRange> range = preview::AskPrintRange(dialog, printer, count);
    if (!range)
        return;
    QString error;
    bool printed = false;
    {
        // The error text is shown only after the wait cursor is restored.
        Module1::WaitCursor hourglass;
        printed = preview::PrintPageRange(printer, *m_pages, range->from, range->to, error);
    }
    if (!printed)
        ui::msgBox(error);
}

}  // namespace tiz::reports
