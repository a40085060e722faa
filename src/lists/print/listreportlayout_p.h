#pragma once

#include "core/values/decimals/decimalsum.h"
#include "lists/print/listreport.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/print/printfont.h"

#include <vector>

namespace tiz::lists {

// The running state of one layout of a ListReport.
class ListReportLayout
{
public:
    ListReportLayout(const ListReport &report, const print::TextMeasurer &measurer,
        print::PageDisplayList &list);

    void reportHeader();
    void detail(const std::vector<QString> &texts);
    // The exact sums, each rounded once to the places its column shows.
    void sums(const QString &caption, const std::vector<core::DecimalSum> &sums, bool bold);
    // Writes "Page n of m" on every page; returns m.
    int finish();

private:
    void ensureRoom(double height);
    void pageHeader();
    void cell(int column, const QString &text, double top, bool bold);
    double columnLeft(int column) const;
    QString fitted(const QString &text, double width, const print::PrintFont &font) const;

    const ListReport &m_report;
    const print::TextMeasurer &m_measurer;
    print::PageDisplayList &m_list;
    print::PrintFont m_font;
    print::PrintFont m_bold;
    double m_lineHeight = 0;
    double m_top = 0;
    int m_page = 0;
    std::vector<int> m_pageNumbers; // text indexes of the page numbers
};

} // namespace tiz::lists
