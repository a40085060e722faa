#pragma once

namespace tiz::print {
class PageDisplayList;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::reports {

class ReportPageLayout;

// Writes one laid-out page of a wizard report as page `page` of a display
// list: the controls of every band at their places, the texts of the bound
// boxes cut at their width.
class ReportPageRenderer
{
public:
    static void render(const ReportPageLayout &layout, int page, const print::TextMeasurer &measurer,
                       print::PageDisplayList &list);
};

}  // namespace tiz::reports
