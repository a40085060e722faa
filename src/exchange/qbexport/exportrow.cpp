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
    return current(statement, columnsOf(statement));
}

std::shared_ptr<const ExportRow::Columns> ExportRow::columnsOf(const tiz::db::Statement &statement)
{
    auto columns = std::make_shared<Columns>();
    for (int i = 0; i < statement.columnCount(); ++i) {
        const QString &name = statement.column(i).name;
        columns->byName.insert(name.toLower(), i); // a later column of the same name wins, as before
        columns->byName.insert(name, i);
    }
    return columns;
}

ExportRow ExportRow::current(const tiz::db::Statement &statement, const std::shared_ptr<const Columns> &columns)
{
    ExportRow row;
    row.m_columns = columns;
    row.m_values.reserve(statement.columnCount());
    for (int i = 0; i < statement.columnCount(); ++i)
        row.m_values.append(statement.value(i));
    return row;
}

const tiz::Value &ExportRow::value(const QString &column) const
{
    static const tiz::Value none;
    if (!m_columns)
        return none;
    // The name as the statement spells it needs no lower-casing.
    auto found = m_columns->byName.constFind(column);
    if (found == m_columns->byName.cend())
        found = m_columns->byName.constFind(column.toLower());
    return found == m_columns->byName.cend() ? none : m_values[found.value()];
}

std::optional<QString> ExportRow::qbDate(const QString &column) const
{
    const tiz::Value &value = this->value(column);
    if (value.isEmptyOrNull())
        return std::nullopt;
    return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ExportRow::text(const QString &column) const
{
    const QString value = Module1::FieldText(this->value(column)).toText();
    return value.trimmed().isEmpty() ? QString() : value;
}

double ExportRow::number(const QString &column) const
{
    return Module1::NumOrZero(Module1::FieldNum(value(column)));
}

bool ExportRow::flag(const QString &column) const
{
    const tiz::Value &value = this->value(column);
    return !value.isEmptyOrNull() && value.toBool();
}

} // namespace qb
