#pragma once

#include <QString>

namespace tiz::reports {

// Text put into a page: "&", "<", ">" and the quotation mark become
// entities, so a company "Baker & Sons <East>" shows as text, never as mark-up.
class HtmlEscape
{
public:
    static QString text(const QString &text);
    // Appends the escaped text to `out` (no copy when nothing needs escaping).
    static void append(QString &out, const QString &text);
};

}  // namespace tiz::reports
