/*
 * Splits long texts into printable lines in two ways: description() sizes each line by its
 * measured width, and comment() uses a fixed number of characters. Both work on text whose control
 * characters markBreaks() has already turned into '|' marks. Both repeatedly cut a prefix off the
 * remaining text. A '||' pair found within a line's reach ends that line and is blanked in place.
 * As a result, one blank ends that line and the other starts the next.
 */
#include "layouts/kit/textwrapping.h"

#include <algorithm>
#include <cmath>

namespace tiz::layouts {

namespace textwrapping_detail {

const QChar kMark(u'|');

bool isBreakPair(const QString &text, qsizetype at)
{
    // Only two adjacent marks count. Checking at + 1 first means a lone mark at the very end never
    // reads past the text.
    return at + 1 < text.size() && text[at] == kMark && text[at + 1] == kMark;
}

// The line of a description that starts `rest`: its length; the two marks of
// an ending pair are turned into blanks in `rest`.
qsizetype descriptionCut(QString &rest, int budget, bool laterLine)
{
    const qsizetype limit = std::min<qsizetype>(budget, rest.size());
    for (qsizetype at = 1; at < limit; ++at) {  // a pair at the first place does not end the line
        if (isBreakPair(rest, at)) {
            rest[at] = u' ';
            rest[at + 1] = u' ';
            return at + 1;
        }
    }
    // With no pair in reach, the scan runs back from the budget to the last break point. A blank
    // directly before '#' is never a break point.
    for (qsizetype at = limit - 1; at >= 1; --at) {
        const QChar c = rest[at];
        const bool blank = c == u' ' && !(at + 1 < rest.size() && rest[at + 1] == u'#');
        if (blank || c == u';' || (laterLine && c == u','))
            return at + 1;
    }
    // With no break point, the cut falls at the budget, and always takes at least one character so
    // the caller's loop always shrinks rest.
    return std::max<qsizetype>(1, limit);
}

}  // namespace textwrapping_detail

QString TextWrapping::markBreaks(const QString &text)
{
    QString marked = text;
    for (QChar &c : marked)
        if (c.unicode() < 20)
            c = textwrapping_detail::kMark;
    return marked;
}

QStringList TextWrapping::description(const QString &text, double width, const WidthOf &widthOf)
{
    using namespace textwrapping_detail;
    QString rest = markBreaks(text);
    QStringList lines;
    // The loop stops once only blanks remain, so trailing whitespace adds no extra line.
    while (!rest.trimmed().isEmpty()) {
        const double restWidth = widthOf(rest);
        // A text containing a mark is cut even if it fits, so its pair still ends a line.
        if (restWidth <= width && !rest.contains(kMark)) {
            lines << rest;
            break;
        }
        // Characters per line are estimated from the average character width. For example, 40
        // characters measuring 8000 twips in a 3000-twip column give floor(0.92*3000*40/8000) =
        // 13. A text of zero width uses its own length instead.
        const int budget = restWidth > 0 ? int(std::floor(0.92 * width * double(rest.size()) / restWidth))
                                         : int(rest.size());
        const qsizetype cut = descriptionCut(rest, std::max(1, budget), !lines.isEmpty());
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    // Empty or all-blank input still gives one empty line, so callers always get at least one
    // line.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QStringList TextWrapping::comment(const QString &marked, int budget)
{
    using namespace textwrapping_detail;
    budget = std::max(1, budget);
    QString rest = marked;
    QStringList lines;
    // Cutting continues while the text is longer than the budget or still holds a mark. The final
    // remainder is always appended, even when it is empty.
    while (rest.size() > budget || rest.contains(kMark)) {
        qsizetype end = -1;
        for (qsizetype at = 0; at < budget && at < rest.size(); ++at) {
            if (isBreakPair(rest, at)) {
                rest[at] = u' ';
                rest[at + 1] = u' ';
                end = at + 1;
                break;
            }
        }
        if (end < 0) {
            for (qsizetype at = std::min<qsizetype>(budget, rest.size()) - 1; at >= 0; --at) {
                const QChar c = rest[at];
                if (c == u' ' || c == u',' || c == u';') {
                    end = at + 1;
                    break;
                }
            }
        }
        // With no pair and no blank, comma or semicolon in reach, the cut comes after budget - 1
        // characters (9 for a budget of 10), but never fewer than one.
        if (end < 0)
            end = std::max(1, budget - 1);
        // This clamp is needed when only a mark keeps the loop going, because the remainder can
        // then be shorter than the cut.
        end = std::min(end, rest.size());
        lines << rest.left(end);
        rest = rest.mid(end);
    }
    lines << rest;
    return lines;
}

}  // namespace tiz::layouts
