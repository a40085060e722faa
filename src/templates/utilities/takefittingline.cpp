/*
 * Splits off the start of a string that fits a width when measured in a given font, and leaves the
 * rest in the caller's string. It estimates the break from the ratio of width to measured width,
 * truncated with the shared whole-number helpers.
 */
#include "templates/utilities/takefittingline.h"

#include "templates/utilities/wholenumbers.h"

namespace tiz::Module1 {

QString TakeFittingLine(const print::TextMeasurer &measurer, const print::PrintFont &font,
                        QString &text, double width)
{
    const double measured = measurer.textWidth(font, text);
    if (measured <= width) {
        QString line = text;
        text.clear();
        return line;
    }
    // The length is scaled by width/measured. For example, 40 characters measuring 2000 against a
    // width of 1500 give fix(30.0) = 30, which is where the search for a break starts.
    const qsizetype estimate = qsizetype(templates::fix(width * double(text.size()) / measured));
    qsizetype cut = 0;
    for (qsizetype k = qMin(estimate, text.size()); k >= 1; --k) {
        const QChar c = text[k - 1];
        if (c == u' ' || c == u',' || c == u';') {
            cut = k;
            break;
        }
    }
    if (cut == 0)
        cut = estimate - 1;
    // If no break is found, an estimate of 0 or 1 gives a cut of -1 or 0, so the clamp to at least
    // 1 keeps each call taking text.
    cut = qBound(qsizetype(1), cut, text.size());
    QString line = text.left(cut);
    text.remove(0, cut);
    return line;
}

}  // namespace tiz::Module1
