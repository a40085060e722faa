/*
 * The PostgreSQL dialect. It reports Engine::Postgres and the name "server", and overrides each
 * Dialect hook that builds SQL text: null defaults, concatenation, date and date-time literals,
 * the current date and time, case-insensitive equality and LIKE, digit tests and conversion, zero
 * padding, the automatic key type and byte literals.
 */
#pragma once

#include "platform/db/dialect.h"

namespace tiz::db {

// The server: PostgreSQL.
class PostgresDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::Postgres; }
    QString name() const override { return QStringLiteral("server"); }
    QString nullDefault(const QString &expression, const QString &fallback) const override;
    QString concat(const QStringList &parts) const override;
    QString dateLiteral(const QDate &day) const override;
    QString dateTimeLiteral(const QDateTime &when) const override;
    QString currentDate() const override;
    QString currentDateTime() const override;
    QString equalsIgnoringCase(const QString &left, const QString &right) const override;
    QString likeIgnoringCase(const QString &expression, const QString &pattern) const override;
    QString isDigitsOnly(const QString &textExpression) const override;
    QString digitsAsInteger(const QString &textExpression) const override;
    QString zeroPadded(const QString &integerExpression, int width) const override;
    QString autoKeyType() const override;

protected:
    QString bytesLiteral(const QByteArray &bytes) const override;
};

}  // namespace tiz::db
