/*
 * Renders the print list's documents into one HTML page through Module1, choosing the renderer by
 * kind. It then asks for a file name through the common dialog and writes the page as UTF-8
 * through ReplaceFileWith. gPrintKeys is set before rendering, because no renderer receives keys
 * as an argument.
 */
#include "preview/export/documenthtmlexport.h"

#include "controls/commondlg.h"
#include "core/printsettings/printkeys.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"
#include "preview/export/exportfile.h"
#include "reports/module1pages.h"

#include <QApplication>

namespace tiz::preview {

namespace documenthtmlexport_detail {

std::optional<QString> renderByKind(const HtmlExportRequest &request, QString &error)
{
    const QString &kind = request.kind;
    // The payment kinds and the Customer/Vendor statements have their own renderers; only
    // statements get the date range, and every other kind goes to the generic document renderer.
    if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen"))
        return Module1::PaymentToHtml(kind, &error);
    if (kind == QLatin1String("Customer") || kind == QLatin1String("Vendor"))
        return Module1::StatementToHtml(kind, request.dateFrom, request.dateTo, &error);
    return Module1::DocumentToHtml(kind, &error);
}

}  // namespace documenthtmlexport_detail

bool ExportDocumentsAsHtml(CommonDlg &dialog, const HtmlExportRequest &request)
{
    Module1::gPrintKeys = request.keys;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const std::optional<QString> page = documenthtmlexport_detail::renderByKind(request, error);
    // Restored before any message box, so the box shows the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!page) {
        ui::msgBox(error);
        return false;
    }
    // A page that is whitespace only, or only one character after trimming, returns false without
    // a dialog or a message.
    if (page->trimmed().size() < 2)
        return false;
    dialog.DialogTitle = QStringLiteral("Save document as html file");
    dialog.CancelError = false;
    dialog.Filter = QStringLiteral("HTML Files (*.htm)|*.htm");
    dialog.DefaultExt = QStringLiteral("htm");
    dialog.InitialDir = ApplicationFolder::path();
    dialog.setFileName(ProposedExportName(request.kind, request.documentNumber));
    dialog.FLAGS = 0;
    // FLAGS is cleared just above; if it is still zero after the dialog, the result is treated
    // like a cancel.
    if (!dialog.ShowSave() || dialog.FileName().isEmpty() || dialog.FLAGS == 0)
        return false;
    // A failed write shows its reason and leaves any old file as it was.
    if (!ReplaceFileWith(dialog.FileName(), (*page + QStringLiteral("\r\n")).toUtf8(), error)) {
        ui::msgBox(error);
        return false;
    }
    return true;
}

}  // namespace tiz::preview
