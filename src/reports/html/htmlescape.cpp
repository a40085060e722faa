/*
 * Escapes the four mark-up characters of a text. text() builds a fresh string through append(),
 * and append() writes into a caller's string so a page can grow in one buffer.
 */
#include "reports/html/htmlescape.h"

#include <algorithm>

namespace tiz::reports {

QString HtmlEscape::text(const QString &text)
{
    QString escaped;
    append(escaped, text);
    return escaped;
}

void HtmlEscape::append(QString &escaped, const QString &text)
{
    const auto special = [](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"');
    };
    // A scan comes first: a text with none of the four characters is added whole, and the
    // per-character loop is skipped.
    if (std::none_of(text.cbegin(), text.cend(), special)) {
        escaped += text;
        return;
    }
    // Each special character becomes its entity, so "a<b" appends "a&lt;b". Every other character,
    // the single quote included, is copied as it is.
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
}

}  // namespace tiz::reports
