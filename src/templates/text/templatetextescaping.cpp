/*
 * Converts free texts to and from their stored form and names the characters that would not
 * survive a round trip, so the writer can refuse them.
 */
#include "templates/text/templatetextescaping.h"

namespace tiz::modFunctions {

namespace {
// U+00A6 stands in for a line break in the stored form.
constexpr QChar brokenBar(0x00A6);
}

QString EscapeText(const QString &text)
{
    QString stored;
    stored.reserve(text.size());
    for (QChar c : text) {
        if (c == u',')
            stored += u'~';
        else if (c == u'\r')
            stored += brokenBar;
        else if (c != u'\n')
            stored += c;
    }
    return stored;
}

QString UnescapeText(const QString &stored)
{
    QString text;
    text.reserve(stored.size() + 8);
    for (QChar c : stored) {
        if (c == brokenBar)
            text += QLatin1String("\r\n");
        else if (c == u'~')
            text += u',';
        else
            text += c;
    }
    return text;
}

// Returns the first "~" or "¦"; a null QChar means the text survives storage unchanged.
QChar UnkeptCharacter(const QString &text)
{
    for (QChar c : text)
        if (c == u'~' || c == brokenBar)
            return c;
    return QChar();
}

QString ReadBackAs(QChar unkept)
{
    return unkept == u'~' ? QStringLiteral("a comma") : QStringLiteral("a line break");
}

}  // namespace tiz::modFunctions
