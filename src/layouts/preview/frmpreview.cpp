#include "layouts/preview/frmpreview.h"

#include "controls/commondlg.h"
#include "core/printsettings/printkeys.h"
#include "preview/export/documenthtmlexport.h"
#include "preview/export/previewmail.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pageprinter.h"
#include "preview/window/printdialogrange.h"

#include <QPushButton>
#include <QScrollArea>

namespace tiz::layouts {

frmPreview::frmPreview(db::Connection &connection, QWidget *parent)
    : PreviewWindow(parent), m_pages(connection, m_measurer)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    // Fixed layouts place everything from the paper's corner, portrait.
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_dialog = new CommonDlg(this);
    m_dialog->hide();
    m_dialog->setPrinter(&m_printer);
    // The fixed layouts' margins are their own: no print options here.
    // The export writes the print list's documents as one HTML file.
    cmdExport->setText(QStringLiteral("&Export to html"));
    cmdExport->show();
    cmdEmail->show();
    picCont->setAccessibleName(QStringLiteral("Page view"));
}

frmPreview::~frmPreview() = default;

bool frmPreview::Form_Load()
{
    setPageSource(nullptr);
    m_printer.setPageOrientation(QPageLayout::Portrait);
    const QRectF paper = m_printer.pageLayout().fullRect(QPageLayout::Point);
    const bool loaded = m_pages.load(pbRegim, printKeys, QSizeF(paper.width() * 20, paper.height() * 20),
                                    {pbDateFrom, pbDateTo});
    if (!m_pages.problems().isEmpty())
        ui::msgBox(m_pages.problems().join(QLatin1Char('\n')), loaded ? ui::vbExclamation : ui::vbOKOnly);
    if (!loaded || m_pages.pageCount() < 1)
        return false;
    setPageSource(&m_pages);
    if (pbPrint)
        cmdPrint_Click();
    return true;
}

void frmPreview::cmdPrint_Click()
{
    if (pn)
        return;
    const int count = PageCount();
    if (count < 1) {
        ui::msgBox(QStringLiteral("There is no page to print."));
        return;
    }
    if (const std::optional<preview::PageRange> range = preview::AskPrintRange(*m_dialog, m_printer, count))
        PrintPages(range->from, range->to);
}

bool frmPreview::PrintPages(int from, int to)
{
    if (pn || !pageSource())
        return false;
    QString error;
    if (!preview::PrintPageRange(m_printer, *pageSource(), from, to, error)) {
        ui::msgBox(error);
        return false;
    }
    pn = 1;
    return true;
}

void frmPreview::exportCommand()
{
    preview::HtmlExportRequest request;
    request.kind = pbRegim;
    request.keys = printKeys;
    // Payments and statements carry no document number: the file is named
    // after the kind alone.
    if (!isPaymentOrStatement())
        request.documentNumber = Module1::gPrintNames.value(0);
    request.dateFrom = pbDateFrom;
    request.dateTo = pbDateTo;
    preview::ExportDocumentsAsHtml(*m_dialog, request);
}

void frmPreview::emailCommand()
{
    // The mail takes the period for statements and drops it for the rest.
    preview::MailPreviewedDocument(pbRegim, printKeys, pbDateFrom, pbDateTo);
}

bool frmPreview::isPaymentOrStatement() const
{
    return pbRegim == QLatin1String("Payment") || pbRegim == QLatin1String("PaymentVen")
           || pbRegim == QLatin1String("Customer") || pbRegim == QLatin1String("Vendor");
}

}  // namespace tiz::layouts
