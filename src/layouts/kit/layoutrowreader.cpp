#include "layouts/kit/layoutrowreader.h"

#include "core/values/rowrecheck.h"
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

LayoutRowReader::Found LayoutRowReader::readFirst(const QString &sql, const QList<Value> &values,
                                                  const std::function<void(const db::Statement &)> &take)
{
    db::Statement query = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec(values)) {
        failed();
        return Found::Failed;
    }
    if (!query.next())
        return query.failed() ? (failed(), Found::Failed) : Found::NoRow;
    take(query);
    // Read to its end, the query ends its reading at once: on a file a
    // reading left open holds every other clerk's write back.
    while (query.next()) {
    }
    return query.failed() ? (failed(), Found::Failed) : Found::Row;
}

LayoutRowReader::Found LayoutRowReader::readRow(const QString &sql, const QList<Value> &values, LayoutRow &row)
{
    return readFirst(sql, values, [&row](const db::Statement &query) { row = LayoutRow::fromStatement(query); });
}

bool LayoutRowReader::readOptionalRow(const QString &sql, const QList<Value> &values,
                                      std::optional<LayoutRow> &row)
{
    LayoutRow found;
    switch (readRow(sql, values, found)) {
    case Found::Failed:
    case Found::Changing:
        return false;
    case Found::Row:
        row = found;
        break;
    case Found::NoRow:
        break;
    }
    return true;
}

bool LayoutRowReader::readOptionalRow(const db::BatchStep &read, std::optional<LayoutRow> &row)
{
    return readOptionalRow(read.sql, read.values, row);
}

db::BatchStep LayoutRowReader::companyRead()
{
    return { QStringLiteral("SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                            "BillingAddress4, Phone1 FROM Company ORDER BY CompanyKey"),
             {} };
}

bool LayoutRowReader::readCompany(std::optional<LayoutRow> &company)
{
    return readOptionalRow(companyRead(), company);
}

LayoutRowReader::Found LayoutRowReader::readAsOne(const core::RowRecheck &recheck, const QString &headerSql,
                                                  std::int64_t key, LayoutRow &header,
                                                  const std::function<std::vector<db::BatchStep>()> &restReads,
                                                  const std::function<bool()> &readRest, bool &complete)
{
    Found found = Found::Changing;
    for (int read = 0; read < core::RowRecheck::kMostReads && found == Found::Changing; ++read)
        found = readOnce(recheck, headerSql, key, header, restReads, readRest, complete);
    return found;
}

LayoutRowReader::Found LayoutRowReader::readOnce(const core::RowRecheck &recheck, const QString &headerSql,
                                                 std::int64_t key, LayoutRow &header,
                                                 const std::function<std::vector<db::BatchStep>()> &restReads,
                                                 const std::function<bool()> &readRest, bool &complete)
{
    complete = true;
    std::vector<Value> before;
    const Found found = readFirst(headerSql, {Value(qint64(key))}, [&](const db::Statement &query) {
        header = LayoutRow::fromStatement(query);
        before = recheck.ownValues(query);
    });
    if (found != Found::Row)
        return found;
    std::vector<db::BatchStep> ahead = restReads();
    if (m_along)
        for (db::BatchStep &read : m_along(header))
            ahead.push_back(std::move(read));
    ahead.push_back(recheck.read(key));
    m_connection.readAhead(ahead);
    if (!readRest()) {
        complete = false;
        m_connection.readAhead({});  // the header's read again is not used
        return Found::Row;
    }
    switch (recheck.check(m_connection, before, key)) {
    case core::RowRecheck::Outcome::Same:
        return Found::Row;
    case core::RowRecheck::Outcome::Gone:
        return Found::NoRow;
    case core::RowRecheck::Outcome::Changed:
        return Found::Changing;
    case core::RowRecheck::Outcome::Failed:
        break;
    }
    complete = failed();
    return Found::Row;
}

}  // namespace tiz::layouts
