#include "core/numbering/firstfreepadded.h"

#include "core/numbering/numberraising.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace tiz::numbering {

namespace {

constexpr int kPaddedWidth = 7;
constexpr int kMostDigits = 18;  // every such number fits in 64 bits

int digitCount(long long number)
{
    return static_cast<int>(QString::number(number).size());
}

// The width of the padded numbers from `start` up to the last of its width.
int widthFrom(long long start)
{
    return std::max(kPaddedWidth, digitCount(start));
}

}  // namespace

FirstFreePadded::FirstFreePadded(tiz::db::Connection &connection, const QString &table, const QString &column)
    : m_connection(connection),
      m_sql(query(connection.dialect(), table, column, connection.dialect().digitsAsInteger(QStringLiteral("?")),
                  QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")))
{
}

QString FirstFreePadded::query(const tiz::db::Dialect &dialect, const QString &table, const QString &column,
                               const QString &start, const QString &lowest, const QString &highest,
                               const QString &width)
{
    const QString number = dialect.digitsAsInteger(column);
    // Within one width, digit texts sort as their numbers do: the used
    // numbers from the start's padded form to the width's last are read in
    // order from the column's index, each with the next, and the reading
    // stops at the first that is not followed by its successor.
    const QString usedInOrder
        = QStringLiteral("SELECT %1 AS num, %2 AS v, LEAD(%2) OVER (ORDER BY %1) AS w FROM %3 "
                         "WHERE %1 >= %5 AND %1 <= %6 AND length(%1) = %7 AND %4")
              .arg(column, number, table, dialect.isDigitsOnly(column), lowest, highest, width);
    const QString afterFirstRun = QStringLiteral("SELECT f.n FROM (SELECT g.v + 1 AS n FROM (%1) g "
                                                 "WHERE g.w IS NULL OR g.w > g.v + 1 ORDER BY g.num LIMIT 1) f")
                                      .arg(usedInOrder);
    // The start when it is free, else the number after the run of used
    // numbers it begins (which may be the next width's first, so it is
    // checked too).
    return QStringLiteral("SELECT MIN(c.n) FROM (SELECT %1 AS n UNION ALL %2) c "
                          "WHERE NOT EXISTS (SELECT 1 FROM %3 u WHERE u.%4 = %5)")
        .arg(start, afterFirstRun, table, column, dialect.zeroPadded(QStringLiteral("c.n"), kPaddedWidth));
}

bool FirstFreePadded::searchable(long long start)
{
    return start >= 0 && digitCount(start) <= kMostDigits;
}

tiz::db::BatchStep FirstFreePadded::read(long long start) const
{
    const int width = widthFrom(start);
    return { m_sql,
             { QString::number(start), paddedNumber(start), QString(width, QLatin1Char('9')), width } };
}

std::optional<QString> FirstFreePadded::find(long long start)
{
    for (long long from = start; searchable(from);) {
        const tiz::db::BatchStep query = read(from);
        const tiz::Value lowest = m_connection.scalar(query.sql, query.values);
        if (lowest.isEmpty())
            return std::nullopt;  // the statement failed
        if (!lowest.isNull())
            return paddedNumber(lowest.toInteger());
        // Every number of the width from `from` is taken, and the first of
        // the next width too: the search goes on past it.
        long long firstOfNext = 1;
        for (int digit = 0; digit < widthFrom(from); ++digit)
            firstOfNext *= 10;
        from = firstOfNext;
    }
    m_connection.setError(0, QStringLiteral("Every number up to %1 digits is taken.").arg(kMostDigits));
    return std::nullopt;
}

}  // namespace tiz::numbering
