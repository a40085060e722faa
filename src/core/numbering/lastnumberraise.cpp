#include "core/numbering/lastnumberraise.h"

#include "core/numbering/numberorder.h"
#include "platform/db/dialect.h"

namespace tiz::numbering {

namespace {

    // The conditions on one number text `text` (an SQL expression) of a
    // series `seriesLength` long: whether it is of the saved number's series
    // (the text before is that series, bound next, and the rest is digits or
    // nothing), and its count (the rest, leading zeros aside).
    struct SeriesTerms
    {
        const tiz::db::Dialect &dialect;
        qsizetype seriesLength;

        QString rest(const QString &text) const { return QStringLiteral("SUBSTR(%1, %2)").arg(text).arg(seriesLength + 1); }
        QString count(const QString &text) const { return QStringLiteral("LTRIM(%1, '0')").arg(rest(text)); }
        QString inSeries(const QString &text) const
        {
            return QStringLiteral("%1 IS NOT NULL AND %1 <> '' AND LENGTH(%1) >= %2 AND LOWER(SUBSTR(%1, 1, %2)) = ?"
                                  " AND (%3 = '' OR %4)")
                .arg(text)
                .arg(seriesLength)
                .arg(rest(text), dialect.isDigitsOnly(rest(text)));
        }
    };

}  // namespace

tiz::db::BatchStep LastNumberRaise::update(const tiz::db::Dialect &dialect, const QString &column,
                                           const QString &number, const NumberedColumn &stored)
{
    // What is recorded is split where the saved number's count starts: it
    // is of the same series when the text before is the saved number's
    // series and the rest is digits (or nothing); their counts compare by
    // length, then digit by digit, leading zeros aside.
    const NumberParts saved = NumberParts::of(number);
    const SeriesTerms terms{ dialect, saved.series.size() };
    const QString recorded = QStringLiteral("TRIM(CAST(%1 AS TEXT))").arg(column);
    const QString count = terms.count(recorded);
    const QString atLeast = QStringLiteral("LENGTH(%1) > %2 OR (LENGTH(%1) = %2 AND %1 >= ?)")
                                .arg(count)
                                .arg(saved.count.size());
    // A number of another series starts that series, at the highest number
    // stored in it: a series taken up again never counts from below what it
    // holds. Only then are the stored numbers read.
    // The stored numbers are first sifted by one plain comparison each (the
    // series' start, or a leading space that TRIM takes off): the test of
    // the series is many functions a row, and a switch of series is what
    // clerks of several series do at nearly every save.
    const QString candidate = QStringLiteral("s.n");
    const QString storedText = QStringLiteral("CAST(%1 AS TEXT)").arg(stored.numberColumn);
    const QString highestInSeries
        = dialect.limit(QStringLiteral("SELECT %1 FROM (SELECT TRIM(%2) AS n FROM %3 WHERE LOWER(%2) LIKE ? ESCAPE '!'"
                                       " OR %2 LIKE ' %' UNION ALL SELECT CAST(? AS TEXT)) s WHERE %4"
                                       " ORDER BY LENGTH(%5) DESC, %5 DESC")
                            .arg(candidate, storedText, stored.table, terms.inSeries(candidate), terms.count(candidate)),
                        1);
    const QString series = saved.series.toLower();
    QString seriesStart = series;
    for (const QLatin1String special : { QLatin1String("!"), QLatin1String("%"), QLatin1String("_") })
        seriesStart.replace(special, QLatin1String("!") + special);
    return { QStringLiteral("UPDATE LastNum SET %1 = CASE WHEN %2 THEN CASE WHEN %3 THEN %1 ELSE ? END ELSE (%4) END")
                 .arg(column, terms.inSeries(recorded), atLeast, highestInSeries),
             { series, saved.count, number, seriesStart + QLatin1Char('%'), number, series } };
}

tiz::db::BatchStep LastNumberRaise::importUpdate(const tiz::db::Dialect &dialect, const QString &column,
                                                 const QString &number)
{
    const QString text = number.trimmed();
    const NumberParts saved = NumberParts::of(text);
    const qsizetype width = text.size() - saved.series.size();
    const bool padded = width > 0 && text.at(saved.series.size()) == QLatin1Char('0');
    const SeriesTerms terms{ dialect, saved.series.size() };
    const QString recorded = QStringLiteral("TRIM(CAST(%1 AS TEXT))").arg(column);
    const QString digits = terms.rest(recorded);
    const QString ownSeries = QStringLiteral("LENGTH(%1) > %2 AND LOWER(SUBSTR(%1, 1, %2)) = ? AND %3"
                                             " AND (LENGTH(%4) = %5%6)")
                                  .arg(recorded)
                                  .arg(saved.series.size())
                                  .arg(dialect.isDigitsOnly(digits), digits)
                                  .arg(width)
                                  .arg(padded ? QString() : QStringLiteral(" OR LENGTH(%1) < %2").arg(digits).arg(width));
    const QString count = terms.count(recorded);
    const QString atLeast = QStringLiteral("LENGTH(%1) > %2 OR (LENGTH(%1) = %2 AND %1 >= ?)")
                                .arg(count)
                                .arg(saved.count.size());
    // A counter never set counts on from a number of digits alone, as the
    // program's own numbers are; it takes no other.
    const bool plain = saved.series.isEmpty();
    QList<tiz::Value> values;
    if (plain)
        values << text;
    values << saved.series.toLower() << saved.count << text;
    return { QStringLiteral("UPDATE LastNum SET %1 = CASE WHEN %1 IS NULL OR %2 = '' THEN %3"
                            " WHEN %4 AND NOT (%5) THEN ? ELSE %1 END")
                 .arg(column, recorded, plain ? QStringLiteral("?") : column, ownSeries, atLeast),
             values };
}

}  // namespace tiz::numbering
