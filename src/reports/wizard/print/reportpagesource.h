#pragma once

#include "platform/print/displaylistpainter.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/window/pagesource.h"

#include <QString>
#include <memory>

namespace tiz::reports {

class ReportPageLayout;

// The pages of a wizard report for the preview window, laid out as they
// are asked for: page 1 shows while later rows are still to be read.
class ReportPageSource : public preview::PageSource
{
public:
    explicit ReportPageSource(std::unique_ptr<ReportPageLayout> layout);
    ~ReportPageSource() override;

    // Pages laid out so far; all of them once the layout is finished.
    int pageCount() const override;
    QSizeF pageSize() const override;
    double leftMargin() const override { return 0; }
    double topMargin() const override { return 0; }
    void paintPage(QPainter &painter, int page, double zoom) override;

    ReportPageLayout &layout() { return *m_layout; }
    // Lays out up to `page` (all: every page). False when reading failed.
    bool layOutUntil(int page);
    bool layOutAll();
    // The page as a display list of its own.
    const print::PageDisplayList &displayList(int page);

    // Writes every page into a PDF file in the report's orientation; the
    // empty text on success, otherwise the reason.
    QString writePdf(const QString &path, const QString &title);

private:
    std::unique_ptr<ReportPageLayout> m_layout;
    print::FontMetricsMeasurer m_measurer;
    print::DisplayListPainter m_painter;
    print::PageDisplayList m_list;
    int m_listPage = 0;  // the page m_list holds
};

}  // namespace tiz::reports
