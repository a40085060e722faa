#pragma once

#include "support/companysize.h"

#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace tiz::bench {

// Makes a company of the given size through this build's schema, on SQLite
// or PostgreSQL, the same rows on both: every value is a formula of the row's
// number (items cycle through a prime stride, quantities are whole and
// prices quarters, so every sum is exact on both engines). Some invoices are
// sales receipts, work orders (their lines count as consumed) and transfers
// (their lines do not); some documents are cancelled, closed or without a
// status; one receipt line in five hundred is a transfer's arrival; one
// invoice line in twenty ships an order line.
//
// The rows go in with the schema's indexes dropped, each table by one
// INSERT … SELECT over a number series in one transaction; then the indexes
// are made again and the planner statistics gathered.
class CompanyGenerator
{
public:
    CompanyGenerator(db::Connection &connection, const CompanySize &size);

    // Tables, views and fixed rows on an empty database, then fill().
    bool build();
    // The documents and master data, on a database holding the schema.
    bool fill();

    const QString &lastError() const { return m_lastError; }

private:
    // The statements that add the rows, in order.
    QStringList insertStatements() const;
    // The SQL text with {NAME} placeholders filled in.
    QString expand(QString sql) const;
    QStringList indexStatements(bool create) const;
    bool run(const QString &sql);
    bool runAll(const QStringList &statements);
    bool afterFill();

    db::Connection &m_connection;
    CompanySize m_size;
    QString m_lastError;
};

} // namespace tiz::bench
