/*
 * Shared SQL building for the file and server dialects. forEngine hands out one static instance of
 * each concrete dialect. The non-virtual helpers here build CASE expressions, LIMIT clauses,
 * yes/no tests, quoted text and names, and literals of any Value. Where the engines differ, they
 * call the virtual date, boolean and bytes hooks.
 */
#include "platform/db/dialect.h"

#include "platform/db/postgres/postgresdialect.h"
#include "platform/db/sqlite/sqlitedialect.h"
#include "platform/db/statements/valuebinding_p.h"

#include <QLocale>
#include <QRegularExpression>

namespace tiz::db {

const Dialect &Dialect::forEngine(Engine engine)
{
    // Function-local statics are built on the first call and live as long as the program, so the
    // references handed out stay valid.
    static const SqliteDialect file;
    static const PostgresDialect server;
    if (engine == Engine::Postgres)
        return server;
    return file;
}

const Dialect &Dialect::forDbType(int dbType)
{
    // Only 2 selects the server; 0, 1 or any other number selects the file.
    return forEngine(dbType == 2 ? Engine::Postgres : Engine::Sqlite);
}

QString Dialect::conditional(const QString &condition, const QString &whenTrue,
                             const QString &whenFalse) const
{
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(condition, whenTrue, whenFalse);
}

// A negative count is written as LIMIT 0; limit("SELECT a FROM t ", 5) gives "SELECT a FROM t
// LIMIT 5".
QString Dialect::limit(const QString &select, int count) const
{
    // Not a chain of arg(): a "%1" in the query's text (LIKE '%1%') would take the count.
    return select.trimmed() + QStringLiteral(" LIMIT ") + QString::number(count < 0 ? 0 : count);
}

QString Dialect::isTrue(const QString &expression) const
{
    // A NULL column gives an unknown result here, so its row fails the test; isFalse below counts
    // NULL as 0, so the same row passes that one.
    return QStringLiteral("(%1 <> 0)").arg(expression);
}

QString Dialect::isFalse(const QString &expression) const
{
    return QStringLiteral("(COALESCE(%1, 0) = 0)").arg(expression);
}

QString Dialect::quoteText(const QString &text) const
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString Dialect::literal(const Value &value) const
{
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return QStringLiteral("NULL");
    case Value::Kind::Text:
        return quoteText(value.toText());
    case Value::Kind::Integer:
        return QString::number(value.toInteger());
    case Value::Kind::Double:
        // The double is rounded by ValueBinding and then written with the C locale, so the
        // separator is always a point and only the shortest digits that read back to the same
        // value are used.
        return QLocale::c().toString(ValueBinding::roundedDouble(value.toDouble()), 'g',
                                     QLocale::FloatingPointShortest);
    case Value::Kind::DateTime: {
        const QDateTime when = value.toDateTime();
        // An invalid date-time is written as NULL, not as a malformed literal.
        if (!when.isValid())
            return QStringLiteral("NULL");
        // A date-time at exactly midnight becomes a date literal.
        if (when.time() == QTime(0, 0))
            return dateLiteral(when.date());
        return dateTimeLiteral(when);
    }
    case Value::Kind::Bool:
        return value.toBool() ? trueLiteral() : falseLiteral();
    case Value::Kind::Bytes:
        return bytesLiteral(value.toBytes());
    }
    // Reached only when the kind holds a value outside the listed enumerators.
    return QStringLiteral("NULL");
}

QString Dialect::quoteIdentifier(const QString &name) const
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool Dialect::isPlainIdentifier(const QString &name)
{
    // A letter or underscore, then up to 62 more letters, digits or underscores, so 63 characters
    // at most; "order_2" passes, "2nd" and "a-b" fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

}  // namespace tiz::db
