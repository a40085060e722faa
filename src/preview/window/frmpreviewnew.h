#pragma once

#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/loading/previewpagestate.h"
#include "preview/loading/printrequest.h"
#include "preview/window/displaylistpagesource.h"
#include "preview/window/previewwindow.h"

#include <QPrinter>

class CommonDlg;

namespace tiz::db {
class Connection;
}

namespace tiz::templates {
struct LabelSheetSpec;
}

namespace tiz::preview {

class LabelSheetPageSource;
class PrintOptionsFrame;

// The template preview: loads the records of a print request through their
// print templates into pages, shows them, prints them (once per window) and
// keeps the page set-up of [Printer]. Loading and printing run without the
// window being shown, so the point of sale prints receipts through it.
class frmPreviewNew : public PreviewWindow
{
    Q_OBJECT

public:
    explicit frmPreviewNew(db::Connection &connection, QWidget *parent = nullptr);
    ~frmPreviewNew() override;

    PrintRequest request;  // pbRegim, pbKey, pbPrint, pbFastPrint and the records
    int pn = 0;            // set once this window has sent its print job
    int povt = 0;          // 5 once the fast print has run

    // Lays out every record of the request; then prints at once when the
    // request asks to. False when loading failed (the reason was shown).
    bool Form_Load();
    void cmdPrint_Click();
    // Sends the pages as one job; the window prints once in its life.
    bool PrintPages(int from, int to);
    void cmdPrintOptions_Click();
    void OKButton_Click();
    // Label mode: shows the sheet with the [Printer] margins in place of
    // loaded records; nothing to export or mail.
    bool ShowLabelSheet(const templates::LabelSheetSpec &sheet);
    // Saves the page as shown as a JPEG file; e-mails the first record.
    void cmdExport_Click();
    void cmdEmail_Click();

    QPrinter &printer() { return m_printer; }
    const print::PageDisplayList &displayList() const { return m_list; }
    const PreviewPageState &pageState() const { return m_state; }
    CommonDlg &commonDialog() { return *m_dialog; }
    PrintOptionsFrame *frmPrintOptions = nullptr;

protected:
    void printCommand() override { cmdPrint_Click(); }
    void printOptionsCommand() override { cmdPrintOptions_Click(); }
    void exportCommand() override { cmdExport_Click(); }
    void emailCommand() override { cmdEmail_Click(); }

private:
    db::Connection &m_connection;
    // Pages are painted at the printer's own resolution: bar-code modules of
    // whole twips need finer dots than a screen's.
    QPrinter m_printer{QPrinter::HighResolution};
    print::FontMetricsMeasurer m_measurer;
    print::PageDisplayList m_list;
    PreviewPageState m_state;
    DisplayListPageSource m_pages;
    std::unique_ptr<LabelSheetPageSource> m_labelPages;
    CommonDlg *m_dialog = nullptr;
    double m_headBandWidth = 0;
};

}  // namespace tiz::preview
