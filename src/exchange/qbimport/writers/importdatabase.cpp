#include "exchange/qbimport/writers/importdatabase.h"

#include "db/schemanames.h"
#include "db/storednumber.h"
#include "exchange/qbimport/writers/importfailure.h"
#include "platform/db/columncatalogue.h"
#include "platform/db/connection.h"

namespace qb {

ImportDatabase::ImportDatabase(tiz::db::Connection &connection)
    : m_connection(connection)
{
    // The declared text sizes come from the schema's catalogue.
    tiz::schema::SchemaNames::registerAll();
}

ImportDatabase::~ImportDatabase() = default;

tiz::db::Statement &ImportDatabase::statement(const QString &sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        auto prepared = std::make_shared<tiz::db::Statement>(m_connection.prepare(sql));
        if (!prepared->isValid())
            fail(sql);
        found = m_statements.insert(sql, prepared);
    }
    return **found;
}

void ImportDatabase::fail(const QString &sql)
{
    QString description = tiz::errorDescriptions(m_connection.errors());
    if (description.isEmpty())
        description = QStringLiteral("The statement failed: %1").arg(sql);
    throw ImportFailure(description);
}

QList<Row> ImportDatabase::rows(const QString &sql, const Row &values)
{
    tiz::db::Statement &query = statement(sql);
    if (!query.exec(values))
        fail(sql);
    QList<Row> result;
    while (query.next()) {
        Row row;
        for (int column = 0; column < query.columnCount(); ++column)
            row.append(query.value(column));
        result.append(row);
    }
    if (query.failed())
        fail(sql);
    return result;
}

tiz::Value ImportDatabase::scalar(const QString &sql, const Row &values)
{
    const QList<Row> found = rows(sql, values);
    return found.isEmpty() || found.first().isEmpty() ? tiz::Value() : found.first().first();
}

void ImportDatabase::execute(const QString &sql, const Row &values)
{
    tiz::db::Statement &command = statement(sql);
    if (!command.exec(values))
        fail(sql);
    while (command.next()) { }
    if (command.failed())
        fail(sql);
}

std::int32_t ImportDatabase::insert(
    const QString &table, const QString &keyColumn, const QStringList &columns, const Row &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, keyColumn)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                  keyColumn);
    const std::int32_t key = keyOf(scalar(sql, keptPlaces(table, columns, values)));
    if (key <= 0)
        throw ImportFailure(QStringLiteral("%1 gave no key for the new row.").arg(table));
    return key;
}

void ImportDatabase::update(const QString &table, const QString &keyColumn, std::int32_t key,
    const QStringList &columns, const Row &values)
{
    if (columns.isEmpty())
        return;
    const tiz::db::BatchStep step = updateStep(table, keyColumn, key, columns, values);
    execute(step.sql, step.values);
}

Row ImportDatabase::keptPlaces(const QString &table, const QStringList &columns, const Row &values)
{
    // QuickBooks' rates and quantities keep their five places.
    Row bound = values;
    for (qsizetype i = 0; i < columns.size() && i < bound.size(); ++i)
        bound[i] = tiz::schema::StoredNumber::bound(table, columns[i], bound[i]);
    return bound;
}

tiz::db::BatchStep ImportDatabase::insertStep(const QString &table, const QStringList &columns, const Row &values)
{
    if (columns.isEmpty())
        return { QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {} };
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return { QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        keptPlaces(table, columns, values) };
}

tiz::db::BatchStep ImportDatabase::updateStep(const QString &table, const QString &keyColumn, std::int32_t key,
    const QStringList &columns, const Row &values)
{
    QStringList sets;
    for (const QString &column : columns)
        sets.append(column + QStringLiteral(" = ?"));
    Row bound = keptPlaces(table, columns, values);
    bound.append(key);
    return { QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), keyColumn),
        bound };
}

void ImportDatabase::executeBatch(std::vector<tiz::db::BatchStep> &steps)
{
    if (steps.empty())
        return;
    if (!m_connection.executeBatch(steps))
        fail(steps.front().sql);
}

QString ImportDatabase::cut(const QString &table, const QString &column, const QString &text)
{
    const int size = tiz::db::ColumnCatalogue::textSize(table, column);
    return size > 0 && text.size() > size ? text.left(size) : text;
}

namespace {

    QString failedRecordKey(const QString &table, const QString &listId)
    {
        return table.toLower() + u'\n' + ImportDatabase::cut(table, QStringLiteral("ListID"), listId);
    }

} // namespace

void ImportDatabase::rememberFailed(const QString &table, const QString &listId, const QString &record)
{
    if (!listId.trimmed().isEmpty())
        m_failedRecords.insert(failedRecordKey(table, listId), record);
}

void ImportDatabase::refuseFailedReference(const QString &table, const QString &listId) const
{
    if (m_failedRecords.isEmpty() || listId.trimmed().isEmpty())
        return;
    const auto failed = m_failedRecords.constFind(failedRecordKey(table, listId));
    if (failed != m_failedRecords.cend())
        throw ImportFailure::refusedReference(*failed);
}

std::int32_t keyOf(const tiz::Value &value)
{
    return value.isEmptyOrNull() ? 0 : std::int32_t(value.toInteger());
}

} // namespace qb
