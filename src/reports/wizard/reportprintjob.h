#pragma once

#include "platform/print/printfont.h"
#include "reports/wizard/reportquery.h"

#include <QList>
#include <QString>

namespace tiz::reports {

// The seven fonts a wizard report prints with. The wizard makes them anew
// from the design fonts whenever a report is chosen and the font commands
// change them; they are never stored.
struct ReportFonts
{
    print::PrintFont header;        // the title
    print::PrintFont filter;        // filter line, date and comments
    print::PrintFont columnHeader;  // column headings
    print::PrintFont page;          // "Page" and its number
    print::PrintFont data;          // the data columns
    print::PrintFont group;         // the group caption and value
    print::PrintFont total;         // sub-totals and totals

    // The design fonts, in `charset`.
    static ReportFonts design(int charset);
};

// Everything one print of the report wizard needs: the chosen report, the
// wizard's rows as the user left them, the location chosen for the
// location report, and the texts and fonts the Report and Fonts menus set.
struct ReportPrintJob
{
    ReportEntry entry;
    QList<WizardRow> rows;
    int locationKey = 0;     // 0: every location together
    QString locationText;    // the location box's text, for the filter line
    bool printFilter = false;
    QString header;
    QString comments;
    ReportFonts fonts;
};

}  // namespace tiz::reports
