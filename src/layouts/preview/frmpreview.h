#pragma once

#include "layouts/preview/fixedlayoutpagesource.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "preview/window/previewwindow.h"

#include <QList>
#include <QPrinter>
#include <cstdint>

class CommonDlg;

namespace tiz::db {
class Connection;
}

namespace tiz::layouts {

// The fixed-layout preview: the records of the print list in the fixed
// layout of their kind, shown and printed by the one preview window.
class frmPreview : public preview::PreviewWindow
{
    Q_OBJECT

public:
    explicit frmPreview(db::Connection &connection, QWidget *parent = nullptr);
    ~frmPreview() override;

    QString pbRegim;               // the kind
    bool pbPrint = false;          // print at once instead of showing
    QList<std::int32_t> printKeys; // the records, in printing order
    QString pbDateFrom;            // statements: the period, "mm/dd/yy"
    QString pbDateTo;
    int pn = 0;                    // set once this window has sent its print job

    // Lays out every record; what could not be laid out is named once. False
    // when the kind has no fixed layout (said plainly) or no record has a page.
    bool Form_Load();
    void cmdPrint_Click();
    bool PrintPages(int from, int to);

    QPrinter &printer() { return m_printer; }
    const FixedLayoutPageSource &pages() const { return m_pages; }

protected:
    void printCommand() override { cmdPrint_Click(); }
    // The print list's page by kind, saved as HTML where the user says.
    void exportCommand() override;
    // The first record mailed by its kind's page.
    void emailCommand() override;

private:
    bool isPaymentOrStatement() const;

    QPrinter m_printer{QPrinter::HighResolution};
    print::FontMetricsMeasurer m_measurer;
    FixedLayoutPageSource m_pages;
    CommonDlg *m_dialog = nullptr;
};

}  // namespace tiz::layouts
