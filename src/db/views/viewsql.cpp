#include "db/views/viewsql.h"

namespace tiz {

QString ViewSql::createView(const QString &name, const QString &select)
{
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select);
}

QString ViewSql::nullAs(const QString &expression, const QString &fallback) const
{
    return QStringLiteral("COALESCE(%1, %2)").arg(expression, fallback);
}

QString ViewSql::concat(const QStringList &parts) const
{
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString ViewSql::notBelowZero(const QString &expression) const
{
    // Two-argument MAX is SQLite's scalar maximum; PostgreSQL spells it GREATEST.
    const auto function =
        m_engine == tiz::db::Engine::Postgres ? QStringLiteral("GREATEST") : QStringLiteral("MAX");
    return QStringLiteral("%1(%2, 0)").arg(function, expression);
}

QString ViewSql::whenZero(const QString &expression, const QString &zeroResult,
                          const QString &otherResult) const
{
    return QStringLiteral("(CASE WHEN %1 = 0 THEN %2 ELSE %3 END)")
        .arg(expression, zeroResult, otherResult);
}

QString ViewSql::divideOrZero(const QString &numerator, const QString &denominator) const
{
    return QStringLiteral("(CASE WHEN %2 = 0 THEN 0 ELSE %1 / %2 END)").arg(numerator, denominator);
}

QString ViewSql::describedWithSerial(const QString &description, const QString &serial) const
{
    const QString suffix =
        QStringLiteral("(CASE WHEN %1 IS NULL OR %1 = '' THEN '' ELSE %2 END)")
            .arg(serial, concat({QStringLiteral("'; Serial #'"), serial}));
    return concat({nullAs(description, QStringLiteral("''")), suffix});
}

QString ViewSql::counted(const QString &statusColumn)
{
    return QStringLiteral("(%1 < 2 OR %1 IS NULL)").arg(statusColumn);
}

QString ViewSql::open(const QString &statusColumn)
{
    return QStringLiteral("(%1 = 0 OR %1 IS NULL)").arg(statusColumn);
}

QString ViewSql::carriesGoods(const QString &kindColumn)
{
    return QStringLiteral("%1 NOT IN (6, 7, 77)").arg(kindColumn);
}

QString ViewSql::isStockKind(const QString &kindColumn)
{
    return QStringLiteral("%1 IN (2, 4, 12)").arg(kindColumn);
}

}  // namespace tiz
