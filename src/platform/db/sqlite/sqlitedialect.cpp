/*
 * Builds SQLite text for the expressions a dialect is asked for: null fallbacks, concatenation,
 * date literals, today's date, case-insensitive tests, digit checks, zero padding, key types and
 * blob literals. Arguments are pasted in as given, so callers pass expressions or literals already
 * quoted.
 */
#include "platform/db/sqlite/sqlitedialect.h"

namespace tiz::db {

QString SqliteDialect::nullDefault(const QString &expression, const QString &fallback) const
{
    return QStringLiteral("IFNULL(%1, %2)").arg(expression, fallback);
}

QString SqliteDialect::concat(const QStringList &parts) const
{
    QStringList guarded;
    for (const QString &part : parts)
        guarded.append(QStringLiteral("IFNULL(%1, '')").arg(part));
    return QLatin1Char('(') + guarded.join(QLatin1String(" || ")) + QLatin1Char(')');
}

QString SqliteDialect::dateLiteral(const QDate &day) const
{
    return quoteText(day.toString(Qt::ISODate));
}

QString SqliteDialect::dateTimeLiteral(const QDateTime &when) const
{
    // Whole seconds with a space before the time, and no time zone written.
    return quoteText(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString SqliteDialect::currentDate() const
{
    // The machine's local date rather than UTC.
    return QStringLiteral("date('now', 'localtime')");
}

QString SqliteDialect::currentDateTime() const
{
    return QStringLiteral("datetime('now', 'localtime')");
}

QString SqliteDialect::equalsIgnoringCase(const QString &left, const QString &right) const
{
    return QStringLiteral("(%1 = %2 COLLATE NOCASE)").arg(left, right);
}

QString SqliteDialect::likeIgnoringCase(const QString &expression, const QString &pattern) const
{
    // LIKE ignores the case of ASCII letters in SQLite.
    return QStringLiteral("(%1 LIKE %2)").arg(expression, pattern);
}

QString SqliteDialect::isDigitsOnly(const QString &textExpression) const
{
    // Empty text is ruled out first, since it holds no non-digit and would pass the GLOB: '0042'
    // passes, '4a' fails.
    return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(textExpression);
}

QString SqliteDialect::digitsAsInteger(const QString &textExpression) const
{
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(textExpression);
}

QString SqliteDialect::zeroPadded(const QString &integerExpression, int width) const
{
    // printf pads to at least the width and never cuts a longer number; the
    // result takes the column's collation where it is compared with one.
    return QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', ") + integerExpression
        + QLatin1Char(')');
}

QString SqliteDialect::autoKeyType() const
{
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString SqliteDialect::bytesLiteral(const QByteArray &bytes) const
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

}  // namespace tiz::db
