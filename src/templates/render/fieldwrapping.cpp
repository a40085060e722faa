/*
 * Cuts a text into print lines for a box. WrapFieldText keeps a text that fits and has no hard
 * break as one line. Otherwise it turns the box width into a character count, and CutFieldLines
 * cuts at that count through cutLine(). Hard breaks are CR and the broken bar (U+00A6); a soft cut
 * prefers the last space, comma, semicolon or full stop within the count.
 */
#include "templates/render/fieldwrapping.h"

#include "platform/print/textmeasurer.h"

#include <algorithm>
#include <cmath>

namespace tiz::templates {

namespace fieldwrapping_detail {
namespace {

const QChar kBrokenBar(0x00A6);

bool isHardBreak(QChar c) { return c == QLatin1Char('\r') || c == kBrokenBar; }
bool isBreakPosition(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';')
           || c == QLatin1Char('.');
}
bool hasHardBreak(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isHardBreak);
}

// Each '~' becomes a comma and each LF a space before measuring and cutting, so a CR LF pair
// reaches cutLine() as a CR followed by a blank.
QString normalised(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('~'), QLatin1Char(','));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

// Cuts one line off the front of `rest`; returns false when `rest` is the
// last line.
QString cutLine(QStringView &rest, int n)
{
    // Soft cut: for rest "ab cd ef" with n = 4, the last break is the space at 3, so "ab " is cut
    // and "cd ef" stays; with no break, as in "abcdef", n - 1 characters go, giving "abc". A hard
    // break ends the line before it, whatever its length.
    int lastBreak = 0;
    for (int i = 1; i <= rest.size(); ++i) {
        const QChar c = rest[i - 1];
        if (isHardBreak(c)) {
            const QString line = rest.left(i - 1).toString();
            int skip = i;
            // A CR drops the line feed (read as a blank) that follows it.
            if (c == QLatin1Char('\r') && i < rest.size()
                && (rest[i] == QLatin1Char(' ') || rest[i] == QLatin1Char('\n')))
                ++skip;
            rest = rest.mid(skip);
            return line;
        }
        if (isBreakPosition(c))
            lastBreak = i;
        if (i == n) {
            const int take = lastBreak > 0 ? lastBreak : std::max(n - 1, 1);
            const QString line = rest.left(take).toString();
            rest = rest.mid(take);
            return line;
        }
    }
    const QString line = rest.toString();
    rest = QStringView();
    return line;
}

}  // namespace
}  // namespace fieldwrapping_detail

QStringList CutFieldLines(const QString &text, int n)
{
    // A count below 1 is raised to 1, and an empty text yields one empty line.
    n = std::max(n, 1);
    const QString all = fieldwrapping_detail::normalised(text);
    QStringView rest(all);
    QStringList lines;
    while (!rest.isEmpty()) {
        // The remainder is kept whole once it fits the count and holds no hard break.
        if (!fieldwrapping_detail::hasHardBreak(rest) && rest.size() <= n) {
            lines << rest.toString();
            break;
        }
        lines << fieldwrapping_detail::cutLine(rest, n);
    }
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QStringList WrapFieldText(const print::TextMeasurer &measurer, const print::PrintFont &font,
                          const QString &text, double width)
{
    const QString plain = fieldwrapping_detail::normalised(text);
    const double measured = measurer.textWidth(font, plain);
    if (!fieldwrapping_detail::hasHardBreak(plain) && measured <= width)
        return {plain};
    // A box without width (a label made by a click) has no width to wrap
    // to: its text keeps to its own lines.
    if (width <= 0)
        return CutFieldLines(plain, int(plain.size()) + 1);
    // The length is scaled by width over measured width, with a tenth kept spare: 50 characters
    // measuring 2000 in a box 1000 wide give floor(22.5) = 22. The count is then capped at length
    // + 1 and raised to at least 1.
    const double perLine = measured > 0 ? std::floor(0.9 * width * plain.size() / measured)
                                        : double(plain.size());
    const int n = perLine >= 1 ? int(std::min(perLine, double(plain.size()) + 1)) : 1;
    return CutFieldLines(plain, n);
}

}  // namespace tiz::templates
