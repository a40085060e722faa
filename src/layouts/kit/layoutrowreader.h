#pragma once

#include "layouts/kit/layoutrow.h"

#include <QList>
#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::layouts {

// The part every fixed-layout reader shares: the first row of a bound query,
// and the error of the query that failed. A failed query is reported as
// such, never as a missing row.
class LayoutRowReader
{
public:
    enum class Found { Row, NoRow, Failed };

    const QString &error() const { return m_error; }

protected:
    // `fallbackError` is shown when the connection names no error.
    LayoutRowReader(db::Connection &connection, QString fallbackError);

    // The first row of a query; Found::NoRow when it has none.
    Found readRow(const QString &sql, const QList<Value> &values, LayoutRow &row);
    // A row that may be missing: `row` holds it when there is one; false
    // only when the query failed.
    bool readOptionalRow(const QString &sql, const QList<Value> &values, std::optional<LayoutRow> &row);
    // The company block every layout prints (the first company row).
    bool readCompany(std::optional<LayoutRow> &company);
    // Keeps the connection's first error; always false.
    bool failed();

    db::Connection &m_connection;

private:
    QString m_fallbackError;
    QString m_error;
};

}  // namespace tiz::layouts
