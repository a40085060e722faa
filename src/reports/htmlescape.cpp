/*
 * Escapes &, <, > and the quotation mark to entities one character at a time, building a new
 * string.
 */
#include "reports/htmlescape.h"

namespace tiz::reports {

QString HtmlEscape::text(const QString &text)
{
    QString escaped;
    // Eight spare characters cover, for example, two "&" (each grows by four) without regrowing
    // the string.
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace tiz::reports
