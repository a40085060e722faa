#include "layouts/kit/layoutrowreader.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <utility>

namespace tiz::layouts {

LayoutRowReader::LayoutRowReader(db::Connection &connection, QString fallbackError)
    : m_connection(connection), m_fallbackError(std::move(fallbackError))
{
}

bool LayoutRowReader::failed()
{
    m_error = m_connection.errors().isEmpty() ? m_fallbackError : m_connection.errors().first().description;
    return false;
}

LayoutRowReader::Found LayoutRowReader::readRow(const QString &sql, const QList<Value> &values, LayoutRow &row)
{
    db::Statement query = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec(values)) {
        failed();
        return Found::Failed;
    }
    if (!query.next())
        return query.failed() ? (failed(), Found::Failed) : Found::NoRow;
    row = LayoutRow::fromStatement(query);
    return Found::Row;
}

bool LayoutRowReader::readOptionalRow(const QString &sql, const QList<Value> &values,
                                      std::optional<LayoutRow> &row)
{
    LayoutRow found;
    switch (readRow(sql, values, found)) {
    case Found::Failed:
        return false;
    case Found::Row:
        row = found;
        break;
    case Found::NoRow:
        break;
    }
    return true;
}

bool LayoutRowReader::readCompany(std::optional<LayoutRow> &company)
{
    return readOptionalRow(QStringLiteral("SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                                          "BillingAddress4, Phone1 FROM Company ORDER BY CompanyKey"),
                           {}, company);
}

}  // namespace tiz::layouts
