#include "core/numbering/lastnumberraise.h"

#include "core/numbering/numberorder.h"
#include "platform/db/dialect.h"

namespace tiz::numbering {

tiz::db::BatchStep LastNumberRaise::update(const tiz::db::Dialect &dialect, const QString &column,
                                           const QString &number)
{
    // What is recorded is split where the saved number's count starts: it
    // is of the same series when the text before is the saved number's
    // series and the rest is digits (or nothing); their counts compare by
    // length, then digit by digit, leading zeros aside.
    const NumberParts saved = NumberParts::of(number);
    const qsizetype seriesLength = saved.series.size();
    const QString recorded = QStringLiteral("TRIM(CAST(%1 AS TEXT))").arg(column);
    const QString rest = QStringLiteral("SUBSTR(%1, %2)").arg(recorded).arg(seriesLength + 1);
    const QString count = QStringLiteral("LTRIM(%1, '0')").arg(rest);
    const QString keeps
        = QStringLiteral("%1 IS NOT NULL AND %2 <> '' AND LENGTH(%2) >= %3 AND LOWER(SUBSTR(%2, 1, %3)) = ?"
                         " AND (%4 = '' OR %5) AND (LENGTH(%6) > %7 OR (LENGTH(%6) = %7 AND %6 >= ?))")
              .arg(column, recorded)
              .arg(seriesLength)
              .arg(rest, dialect.isDigitsOnly(rest), count)
              .arg(saved.count.size());
    return { QStringLiteral("UPDATE LastNum SET %1 = CASE WHEN %2 THEN %1 ELSE ? END").arg(column, keeps),
             { saved.series.toLower(), saved.count, number } };
}

}  // namespace tiz::numbering
