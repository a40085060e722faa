/*
 * Runs the preview window: it loads a print request into a display list, then shows, prints,
 * exports or mails the pages, and it can also show a label sheet. Form_Load has the loader fill
 * m_list and m_state, then points the canvas at m_pages. Once a print succeeds, pn becomes 1 and
 * both cmdPrint_Click and PrintPages do nothing from then on. The print-options frame edits
 * margins and orientation; OK writes them to the "Printer" section and reruns Form_Load.
 */
#include "preview/window/frmpreviewnew.h"

#include "controls/commondlg.h"
#include "core/settings/modini.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"
#include "preview/export/exportfile.h"
#include "preview/export/pagejpegexport.h"
#include "preview/export/previewmail.h"
#include "preview/labels/labelsheetpagesource.h"
#include "preview/window/pagecanvas.h"
#include "preview/layout/templaterecordlayout.h"
#include "preview/loading/templatepreviewloader.h"
#include "preview/window/pageprinter.h"
#include "preview/window/printoptionsframe.h"
#include "preview/window/printdialogrange.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::preview {

frmPreviewNew::frmPreviewNew(db::Connection &connection, QWidget *parent)
    : PreviewWindow(parent), m_connection(connection)
{
    setWindowTitle(QStringLiteral("Preview"));
    // Pages are laid out from the paper's corner; the margins are the
    // template's own.
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The hidden dialog shares m_printer; the range question and the JPEG export both use it.
    m_dialog = new CommonDlg(this);
    m_dialog->hide();
    m_dialog->setPrinter(&m_printer);
    cmdPrintOptions->show();
    frmPrintOptions = new PrintOptionsFrame(this);
    panelLayout()->addWidget(frmPrintOptions);
    connect(frmPrintOptions, &PrintOptionsFrame::confirmed, this, &frmPreviewNew::OKButton_Click);
}

frmPreviewNew::~frmPreviewNew() = default;

bool frmPreviewNew::Form_Load()
{
    TemplateRecordLayout layout(m_measurer, ApplicationFolder::path());
    TemplatePreviewLoader loader(m_connection, layout);
    // The canvas is detached before the loader rewrites m_list, so nothing paints from a list
    // while it is being rebuilt.
    m_pages = DisplayListPageSource();
    setPageSource(nullptr);
    const PreviewLoadResult result = loader.load(request, m_printer, m_list, m_state);
    m_headBandWidth = layout.headBandWidth();
    for (const QString &message : result.messages)
        ui::msgBox(message);
    // On failure the list is cleared and the page source stays null.
    if (!result.ok) {
        m_list.clear();
        ui::msgBox(result.error);
        return false;
    }
    const QStringList problems = layout.takeProblems();
    if (!problems.isEmpty())
        ui::msgBox(problems.join(QLatin1Char('\n')));
    cmdExport->setVisible(result.offersJpeg);
    cmdEmail->setVisible(true);
    m_pages = DisplayListPageSource(&m_list, m_state.pageCount,
                                    QSizeF(m_state.pageWidth, m_state.pageHeight),
                                    m_state.printer.leftMargin, m_state.printer.topMargin);
    setPageSource(&m_pages);

    if (povt == 5) {
        request.print = true;
        request.fastPrint = true;
    }
    // Fast print prints every page only while povt is 0, then sets povt to 5 and drops the pages.
    // A later Form_Load finds povt 5, takes this branch again, prints nothing and clears the
    // pages.
    if (request.print && request.fastPrint) {
        if (povt == 0 && m_state.pageCount > 0)
            PrintPages(1, m_state.pageCount);
        povt = 5;
        m_pages = DisplayListPageSource();
        setPageSource(nullptr);
        m_list.clear();
    } else if (request.print) {
        cmdPrint_Click();
    }
    return true;
}

bool frmPreviewNew::ShowLabelSheet(const templates::LabelSheetSpec &sheet)
{
    request.kind = QStringLiteral("Label");
    m_list.clear();
    m_state.printer = PrinterSettings::read(modINI::MainSettingsPath());
    const QRectF page = m_printer.pageLayout().fullRect(QPageLayout::Point);
    LabelSheetGeometry geometry;
    geometry.top = m_state.printer.topMargin;
    geometry.left = m_state.printer.leftMargin;
    geometry.bottomMargin = m_state.printer.bottomMargin;
    // Points times 20 gives twips. For example, a 792-point page height gives 15840.
    geometry.pageHeight = std::nearbyint(page.height() * 20);
    m_state.pageWidth = std::nearbyint(page.width() * 20);
    m_state.pageHeight = geometry.pageHeight;
    m_state.documentNumber.clear();
    // Each call replaces the previous label source, and the canvas is switched to the new one
    // right after.
    m_labelPages = std::make_unique<LabelSheetPageSource>(sheet, geometry, m_state.pageWidth);
    m_state.pageCount = m_labelPages->pageCount();
    cmdExport->hide();
    cmdEmail->hide();
    setPageSource(m_labelPages.get());
    return m_state.pageCount > 0;
}

void frmPreviewNew::cmdExport_Click()
{
    SavePageAsJpeg(*m_dialog, canvas().image(), ProposedExportName(request.kind, m_state.documentNumber));
}

void frmPreviewNew::cmdEmail_Click()
{
    QList<std::int32_t> keys;
    for (const PrintRequest::Record &record : request.records)
        keys << record.key;
    MailPreviewedDocument(request.kind, keys, request.dateFrom, request.dateTo);
}

void frmPreviewNew::cmdPrint_Click()
{
    // Blocks a second print after pn has been set.
    if (pn)
        return;
    const int count = PageCount();
    if (count < 1) {
        ui::msgBox(QStringLiteral("There is no page to print."));
        return;
    }
    // Prints only when a range comes back from the dialog.
    if (const std::optional<PageRange> range = AskPrintRange(*m_dialog, m_printer, count))
        PrintPages(range->from, range->to);
}

bool frmPreviewNew::PrintPages(int from, int to)
{
    if (pn || !pageSource())
        return false;
    QString error;
    if (!PrintPageRange(m_printer, *pageSource(), from, to, error)) {
        ui::msgBox(error);
        return false;
    }
    pn = 1;
    return true;
}

void frmPreviewNew::cmdPrintOptions_Click()
{
    // The same button both shows and hides the frame.
    if (frmPrintOptions->isVisible()) {
        frmPrintOptions->hide();
        return;
    }
    frmPrintOptions->fill(m_state.printer, m_state.pageWidth, m_headBandWidth);
    frmPrintOptions->show();
}

void frmPreviewNew::OKButton_Click()
{
    const PrinterSettings chosen = frmPrintOptions->chosen(m_state.printer);
    // The paper in the chosen orientation.
    QPageLayout paper = m_printer.pageLayout();
    // Orientation 2 means landscape; any other value means portrait.
    paper.setOrientation(chosen.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF page = paper.fullRect(QPageLayout::Point);
    // Margins are in twips, against the page in points times 20. For example, on a 792-point
    // portrait page, top 8000 plus bottom 8000 is 16000, which is at least 15840, so the margins
    // are refused. The right side is not checked.
    if (chosen.topMargin + chosen.bottomMargin >= page.height() * 20
        || chosen.leftMargin >= page.width() * 20) {
        ui::msgBox(QStringLiteral("These margins leave no room on the page. Please choose "
                                  "smaller margins."),
                   ui::vbExclamation);
        return;
    }
    const QString path = modINI::MainSettingsPath();
    const QString section = QStringLiteral("Printer");
    QString error;
    // Once one write fails, error is set and every later put returns false. Keys already written
    // stay in the file.
    auto put = [&](const char *key, const QString &value) {
        return error.isEmpty()
               && modINI::PutProfileValue(path, section, QLatin1String(key), value, &error);
    };
    // The margins are stored as whole numbers.
    const bool stored = put("TopMargin", QString::number(chosen.topMargin, 'f', 0))
                        && put("LeftMargin", QString::number(chosen.leftMargin, 'f', 0))
                        && put("BottomMargin", QString::number(chosen.bottomMargin, 'f', 0))
                        && put("WholeDoc", chosen.wholeDoc ? QStringLiteral("True") : QStringLiteral("False"))
                        && put("Orientation", QString::number(chosen.orientation));
    if (!stored) {
        ui::msgBox(QStringLiteral("The print options could not be saved: %1").arg(error),
                   ui::vbExclamation);
        return;
    }
    frmPrintOptions->hide();
    // Rebuilds the pages after the write; the return value of Form_Load is not checked.
    Form_Load();
}

}  // namespace tiz::preview
