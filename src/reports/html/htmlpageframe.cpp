/*
 * Holds the fixed mark-up that every page shares and the step that ends a document's table.
 * widthRow picks a family's column widths, tableOpen and tableClose frame each table, and the rule
 * functions draw separators over seven or six columns. recheckedTable turns a RowRecheck outcome
 * into TableWritten together with an error text.
 */
#include "reports/html/htmlpageframe.h"

#include "platform/db/connection.h"
#include "platform/db/providererror.h"

namespace tiz::reports {

namespace {

// The width row in two halves. The first half ends inside the still-open fifth header cell, the
// second half closes it, and tableOpen joins the two with a line break.
struct WidthRow
{
    const char *first;
    const char *second;
};

WidthRow widthRow(PageFamily family)
{
    switch (family) {
    case PageFamily::Payment:
        return {"<TR><TH WIDTH=10%></TH><TH WIDTH=10%></TH><TH WIDTH=12%></TH><TH WIDTH=12%></TH><TH "
                "WIDTH=12%>",
                "</TH><TH WIDTH=10%></TH><TH WIDTH=12%></TH></TR>"};
    case PageFamily::Statement:
        return {"<TR><TH WIDTH=12%></TH><TH WIDTH=12%></TH><TH WIDTH=31%></TH><TH WIDTH=15%></TH><TH "
                "WIDTH=15%>",
                "</TH><TH WIDTH=15%></TH><TH WIDTH=1%></TH></TR>"};
    // Document uses the default row after the switch, so any value outside the three listed also
    // gets the document widths.
    case PageFamily::Document:
        break;
    }
    return {"<TR><TH WIDTH=12%></TH><TH WIDTH=20%></TH><TH WIDTH=15%></TH><TH WIDTH=6%></TH><TH "
            "WIDTH=9%>",
            "</TH><TH WIDTH=9%></TH><TH WIDTH=11%></TH></TR>"};
}

}  // namespace

// CR LF, the same break used inside the literal pieces below.
const QString HtmlPageFrame::kLineBreak = QStringLiteral("\r\n");

QString HtmlPageFrame::head()
{
    // The title is empty, and the META tag comes after the head element, directly before body.
    return QStringLiteral("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n"
                          "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type><body>\r\n");
}

QString HtmlPageFrame::tail()
{
    return QStringLiteral("</body>\r\n</html>");
}

QString HtmlPageFrame::tableOpen(PageFamily family)
{
    const WidthRow row = widthRow(family);
    return QStringLiteral("<TABLE border=0   WIDTH=100%>\r\n") + QLatin1String(row.first) + kLineBreak
           + QLatin1String(row.second) + kLineBreak;
}

QString HtmlPageFrame::tableClose(PageFamily family)
{
    // Statements close with the six-column open rule and the other families with the seven-column
    // one. In both cases the rule's row is left without its </TR>.
    return (family == PageFamily::Statement ? openRule6() : openRule()) + kLineBreak
           + QStringLiteral("<TR><TD height=50></TD></TR><TR></TR></TABLE>\r\n");
}

QString HtmlPageFrame::plainRule()
{
    return QStringLiteral("<TR><TD colspan=7 nowrap><HR width=100% size=2></TD></TR>");
}

QString HtmlPageFrame::spacedRule()
{
    return QStringLiteral("<TR ><TD colspan=7 nowrap ><HR width=100% size=2></TD></TR>");
}

QString HtmlPageFrame::tableHeadRule()
{
    return QStringLiteral("<TR ><TD colspan=7 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD></TR>");
}

QString HtmlPageFrame::openRule()
{
    return QStringLiteral("<TR ><TD colspan=7 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>");
}

QString HtmlPageFrame::plainRule6()
{
    return QStringLiteral("<TR><TD colspan=6 nowrap><HR width=100% size=2></TD></TR>");
}

QString HtmlPageFrame::spacedRule6()
{
    return QStringLiteral("<TR ><TD colspan=6 nowrap ><HR width=100% size=2></TD></TR>");
}

QString HtmlPageFrame::tableHeadRule6()
{
    return QStringLiteral("<TR ><TD colspan=6 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD></TR>");
}

QString HtmlPageFrame::openRule6()
{
    return QStringLiteral("<TR ><TD colspan=6 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>");
}

TableWritten HtmlPageFrame::recheckedTable(db::Connection &connection, const core::RowRecheck &recheck,
                                           const std::vector<Value> &before, std::int64_t key, const QString &kind,
                                           const QString &number, QString &error)
{
    // Same means the row read again matched `before`, so the table stands. Gone maps to NotFound,
    // which documentsPage turns into the empty page.
    switch (recheck.check(connection, before, key)) {
    case core::RowRecheck::Outcome::Same:
        return TableWritten::Written;
    case core::RowRecheck::Outcome::Gone:
        return TableWritten::NotFound;
    case core::RowRecheck::Outcome::Changed:
        // documentsPage writes the table again on Changed, so this text matters only once the
        // reads run out.
        error = QStringLiteral("The %1 %2 is being changed by another user: it could not be read as one. Try again "
                               "in a moment.")
                    .arg(kind, number);
        return TableWritten::Changed;
    case core::RowRecheck::Outcome::Failed:
        break;
    }
    // Failed falls out of the switch, and so would an outcome outside the four. The text is the
    // connection's errors, or a generic line naming the document when the connection reports none.
    error = errorDescriptions(connection.errors());
    if (error.isEmpty())
        error = QStringLiteral("The %1 %2 could not be read again.").arg(kind, number);
    return TableWritten::Failed;
}

}  // namespace tiz::reports
