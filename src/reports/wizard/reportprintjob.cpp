/*
 * Builds the design fonts of a wizard report. Each of the seven is Arial in the given charset. The
 * title is 14.4 points bold and the others are 8.4 points, with bold only for column headings,
 * group and totals.
 */
#include "reports/wizard/reportprintjob.h"

namespace tiz::reports {

namespace {

// One Arial font of the given size, weight and charset; any other PrintFont fields keep their
// defaults.
print::PrintFont reportDesignFont(double size, bool bold, int charset)
{
    print::PrintFont font;
    font.name = QStringLiteral("Arial");
    font.size = size;
    font.bold = bold;
    font.charset = charset;
    return font;
}

}  // namespace

ReportFonts ReportFonts::design(int charset)
{
    ReportFonts fonts;
    fonts.header = reportDesignFont(14.4, true, charset);
    fonts.filter = reportDesignFont(8.4, false, charset);
    fonts.columnHeader = reportDesignFont(8.4, true, charset);
    fonts.page = reportDesignFont(8.4, false, charset);
    fonts.data = reportDesignFont(8.4, false, charset);
    fonts.group = reportDesignFont(8.4, true, charset);
    fonts.total = reportDesignFont(8.4, true, charset);
    return fonts;
}

}  // namespace tiz::reports
