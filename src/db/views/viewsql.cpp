#include "db/views/viewsql.h"

namespace tiz {

QString ViewSql::createView(const QString &name, const QString &select)
{
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select);
}

QString ViewSql::nullAs(const QString &expression, const QString &fallback) const
{
    return m_dialect.nullDefault(expression, fallback);
}

QString ViewSql::concat(const QStringList &parts) const
{
    return m_dialect.concat(parts);
}

QString ViewSql::notBelowZero(const QString &expression) const
{
    // Two-argument MAX is SQLite's scalar maximum; PostgreSQL spells it GREATEST.
    const auto function
        = m_engine == db::Engine::Postgres ? QStringLiteral("GREATEST") : QStringLiteral("MAX");
    return QStringLiteral("%1(%2, 0)").arg(function, expression);
}

QString ViewSql::whenZero(
    const QString &expression, const QString &zeroResult, const QString &otherResult) const
{
    return m_dialect.conditional(QStringLiteral("%1 = 0").arg(expression), zeroResult, otherResult);
}

QString ViewSql::number(const QString &expression) const
{
    // ViewColumns reads the file form "CAST(... AS REAL)".
    const auto type = m_engine == db::Engine::Postgres ? QStringLiteral("double precision")
                                                       : QStringLiteral("REAL");
    return QStringLiteral("CAST(%1 AS %2)").arg(expression, type);
}

QString ViewSql::money(const QString &expression) const
{
    // The server rounds a double only through numeric.
    const QString exact = m_engine == db::Engine::Postgres
        ? QStringLiteral("CAST(%1 AS numeric)").arg(expression)
        : expression;
    return number(QStringLiteral("ROUND(%1, %2)").arg(exact).arg(kMoneyDecimals));
}

QString ViewSql::moneySum(const QString &amount) const
{
    return ofUnits(unitsSum(amount, kMoneyDecimals), kMoneyDecimals);
}

QString ViewSql::quantitySum(const QString &quantity) const
{
    return ofUnits(quantityUnitsSum(quantity), kQuantitySumDecimals);
}

QString ViewSql::quantityUnitsSum(const QString &quantity)
{
    return unitsSum(quantity, kQuantitySumDecimals);
}

QString ViewSql::quantityOfUnits(const QString &units) const
{
    return ofUnits(units, kQuantitySumDecimals);
}

namespace {

    QString scaleOf(int decimals)
    {
        return QStringLiteral("1") + QString(decimals, QLatin1Char('0'));
    }

} // namespace

QString ViewSql::unitsSum(const QString &expression, int decimals)
{
    // A stored value times the scale lies within a hair of a whole count;
    // ROUND takes it there. BIGINT is 64 bits on both engines (the file
    // engine's INTEGER affinity); the server sums bigints as numeric, cast
    // back so that both hand over the same whole count.
    return QStringLiteral("CAST(SUM(CAST(ROUND((%1) * %2) AS BIGINT)) AS BIGINT)")
        .arg(expression, scaleOf(decimals));
}

QString ViewSql::ofUnits(const QString &units, int decimals) const
{
    // Divided once: the double nearest the exact decimal.
    return number(QStringLiteral("(%1) / %2.0").arg(units, scaleOf(decimals)));
}

QString ViewSql::valueSum(const QString &quantity, const QString &cost) const
{
    constexpr int kPlaces = 5;
    if (m_engine == db::Engine::Postgres) {
        const auto exact = [](const QString &x) { return QStringLiteral("ROUND(CAST(%1 AS numeric), %2)").arg(x).arg(kPlaces); };
        return number(
            QStringLiteral("ROUND(SUM(%1 * %2), %3)").arg(exact(quantity), exact(cost)).arg(kMoneyDecimals));
    }
    // Counts of 10^-5: the quantity, the cost's whole units and its
    // fraction. The wholes make the value in 10^-5, the fractions in 10^-10.
    const QString scale = scaleOf(kPlaces);
    const QString units = QStringLiteral("CAST(ROUND((%1) * %2) AS INTEGER)");
    const QString q = units.arg(quantity, scale), c = units.arg(cost, scale);
    const QString wholes = QStringLiteral("SUM(%1 * (%2 / %3))").arg(q, c, scale);
    const QString fractions = QStringLiteral("SUM(%1 * (%2 % %3))").arg(q, c, scale);
    // The value as high (10^-5) and low (10^-10, below 10^-5) parts of one
    // sign (the engine divides towards 0).
    const QString high = QStringLiteral("(%1 + %2 / %3)").arg(wholes, fractions, scale);
    const QString low = QStringLiteral("(%1 % %2)").arg(fractions, scale);
    const QString borrow = QStringLiteral("(CASE WHEN %1 > 0 AND %2 < 0 THEN 1 WHEN %1 < 0 AND %2 > 0 THEN -1 ELSE 0 END)")
                               .arg(high, low);
    const QString highPart = QStringLiteral("(%1 - %2)").arg(high, borrow);
    const QString lowPart = QStringLiteral("(%1 + %2 * %3)").arg(low, borrow, scale);
    // Rounded half away from zero to 10^-4: the size, then the sign.
    const QString size = QStringLiteral("(ABS(%1) / 10 + CASE WHEN ABS(%1) % 10 * %2 + ABS(%3) >= 5%4 THEN 1 ELSE 0 END)")
                             .arg(highPart, scale, lowPart, QString(kPlaces, QLatin1Char('0')));
    const QString sign = QStringLiteral("(CASE WHEN %1 < 0 OR %2 < 0 THEN -1 ELSE 1 END)").arg(highPart, lowPart);
    return number(QStringLiteral("%1 * %2 / %3.0").arg(sign, size, scaleOf(kMoneyDecimals)));
}

QString ViewSql::stockValue(const QString &onHand, const QString &received, const QString &value,
                            const QString &cost) const
{
    return number(m_dialect.conditional(
        QStringLiteral("%1 = %2 AND %3 IS NOT NULL").arg(onHand, received, value), value,
        m_dialect.conditional(QStringLiteral("%1 IS NULL OR %1 = 0 OR %2 IS NULL").arg(received, value),
                              money(QStringLiteral("%1 * %2").arg(nullAs(cost, "0"), onHand)),
                              money(QStringLiteral("%1 * %2 / %3").arg(onHand, value, received)))));
}

QString ViewSql::balanceDue(const QString &total, const QString &paid) const
{
    return QStringLiteral("%1 AS BalanceDue")
        .arg(money(QStringLiteral("%1 - %2").arg(nullAs(total, "0"), nullAs(paid, "0"))));
}

QString ViewSql::divideOrZero(const QString &numerator, const QString &denominator) const
{
    return m_dialect.conditional(QStringLiteral("%1 = 0").arg(denominator), QStringLiteral("0"),
        QStringLiteral("%1 / %2").arg(numerator, denominator));
}

QString ViewSql::describedWithSerial(const QString &description, const QString &serial) const
{
    // An empty serial and a serial of '' alike print the description alone.
    const QString suffix
        = m_dialect.conditional(QStringLiteral("%1 IS NULL OR %1 = ''").arg(serial),
            QStringLiteral("''"), concat({ QStringLiteral("'; Serial #'"), serial }));
    return concat({ description, suffix });
}

QString ViewSql::counted(const QString &statusColumn)
{
    return QStringLiteral("(%1 < 2 OR %1 IS NULL)").arg(statusColumn);
}

QString ViewSql::outsideIndex(const QString &column) const
{
    return m_engine == db::Engine::Sqlite ? QLatin1Char('+') + column : column;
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

} // namespace tiz
