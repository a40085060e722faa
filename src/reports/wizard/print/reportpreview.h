#pragma once

#include "preview/window/previewwindow.h"

#include <memory>

class CommonDlg;
class QTimer;

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

class ReportPageSource;

// The preview window showing a wizard report: page 1 at once, later pages
// as the rows are read in the background; Print sends every page to the
// printer chosen in the print dialog (or a PDF file), in the report's
// orientation, set on that print job only.
class ReportPreview : public preview::PreviewWindow
{
    Q_OBJECT

public:
    ReportPreview(db::Connection &connection, std::unique_ptr<ReportPageSource> pages, QWidget *parent = nullptr);
    ~ReportPreview() override;

    ReportPageSource &pages() { return *m_pages; }
    // Lays out what is left (the background does it a slice at a time).
    // False after a failed read, whose errors were shown.
    bool layOutRest();

protected:
    void printCommand() override;

private:
    void layOutSlice();
    void showReadFailure();

    db::Connection &m_connection;
    std::unique_ptr<ReportPageSource> m_pages;
    CommonDlg *m_dialog = nullptr;
    QTimer *m_slices = nullptr;
    bool m_failed = false;
};

}  // namespace tiz::reports
