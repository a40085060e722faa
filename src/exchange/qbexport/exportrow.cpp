#include "exchange/qbexport/exportrow.h"

#include "core/values/fieldvalues.h"
#include "exchange/qbexport/exportfailure.h"
#include "platform/db/columninfo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace qb {

std::optional<ExportRow> ExportRow::read(
    tiz::db::Connection &connection, const QString &table, const QString &keyColumn, std::int32_t key)
{
    tiz::db::Statement statement
        = connection.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn),
            tiz::db::Connection::StatementUse::Once);
    if (!statement.exec({ tiz::Value(int(key)) }))
        throw ExportFailure::reading(connection, table);
    if (!statement.next()) {
        if (statement.failed())
            throw ExportFailure::reading(connection, table);
        return std::nullopt;
    }
    return current(statement);
}

ExportRow ExportRow::current(const tiz::db::Statement &statement)
{
    return current(statement, columnKeys(statement));
}

QStringList ExportRow::columnKeys(const tiz::db::Statement &statement)
{
    QStringList keys;
    keys.reserve(statement.columnCount());
    for (int i = 0; i < statement.columnCount(); ++i)
        keys.append(statement.column(i).name.toLower());
    return keys;
}

ExportRow ExportRow::current(const tiz::db::Statement &statement, const QStringList &keys)
{
    ExportRow row;
    row.m_values.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        row.m_values.insert(keys[i], statement.value(i));
    return row;
}

std::optional<QString> ExportRow::qbDate(const QString &column) const
{
    const tiz::Value value = m_values.value(column.toLower());
    if (value.isEmptyOrNull())
        return std::nullopt;
    return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ExportRow::text(const QString &column) const
{
    const QString value = Module1::FieldText(m_values.value(column.toLower())).toText();
    return value.trimmed().isEmpty() ? QString() : value;
}

double ExportRow::number(const QString &column) const
{
    return Module1::NumOrZero(Module1::FieldNum(m_values.value(column.toLower())));
}

bool ExportRow::flag(const QString &column) const
{
    const tiz::Value value = m_values.value(column.toLower());
    return !value.isEmptyOrNull() && value.toBool();
}

} // namespace qb
