#pragma once

#include <QString>

namespace tiz::reports {

// The families of pages: each draws its table over its own column widths.
enum class PageFamily { Document, Payment, Statement };

// What every page shares: head and tail, the frame of each document's table
// and the rules between its blocks. Lines end with CR LF. The page is UTF-8
// and says so in its META line.
class HtmlPageFrame
{
public:
    static const QString kLineBreak;

    static QString head();
    static QString tail();
    // "<TABLE ...>" and the width row of the family, each piece followed by a
    // line break.
    static QString tableOpen(PageFamily family);
    // The end rule (left open) and the spacer row that close a table.
    static QString tableClose(PageFamily family);

    // Rules over seven columns (documents and payments), without line break.
    static QString plainRule();
    static QString spacedRule();
    static QString tableHeadRule();
    static QString openRule();
    // The statement's rules over six columns.
    static QString plainRule6();
    static QString spacedRule6();
    static QString tableHeadRule6();
    static QString openRule6();
};

}  // namespace tiz::reports
