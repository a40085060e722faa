#include "core/numbering/numberorder.h"

namespace tiz::numbering {

NumberParts NumberParts::of(const QString &number)
{
    const QString text = number.trimmed();
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
        --start;
    qsizetype significant = start;
    while (significant < text.size() && text.at(significant) == QLatin1Char('0'))
        ++significant;
    return { text.left(start), text.mid(significant) };
}

bool NumberParts::sameSeries(const NumberParts &other) const
{
    return series.compare(other.series, Qt::CaseInsensitive) == 0;
}

bool ranksAbove(const QString &number, const QString &recorded)
{
    if (recorded.trimmed().isEmpty())
        return !number.trimmed().isEmpty();
    const NumberParts mine = NumberParts::of(number);
    const NumberParts theirs = NumberParts::of(recorded);
    if (!mine.sameSeries(theirs))
        return true;
    if (mine.count.size() != theirs.count.size())
        return mine.count.size() > theirs.count.size();
    return mine.count > theirs.count;
}

QString higherNumber(const QString &recorded, const QString &number)
{
    return ranksAbove(number, recorded) ? number : recorded;
}

}  // namespace tiz::numbering
