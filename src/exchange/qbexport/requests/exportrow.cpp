#include "exchange/qbexport/requests/exportrow.h"

#include "core/values/fieldvalues.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "platform/db/columninfo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <algorithm>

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

int ExportRow::Columns::position(const QString &name) const
{
    // The name as the statement spells it needs no lower-casing.
    auto found = byName.constFind(name);
    if (found == byName.cend())
        found = byName.constFind(name.toLower());
    return found == byName.cend() ? -1 : found.value();
}

int ExportRow::Columns::position(const char *literal) const
{
    const auto known = byLiteral.constFind(literal);
    if (known != byLiteral.cend())
        return known.value();
    const int found = position(QString::fromLatin1(literal));
    byLiteral.insert(literal, found);
    return found;
}

namespace exportrow_detail {

    const tiz::Value &noValue()
    {
        static const tiz::Value none;
        return none;
    }

} // namespace exportrow_detail

const tiz::Value &ExportRow::value(const QString &column) const
{
    const int position = m_columns ? m_columns->position(column) : -1;
    return position < 0 ? exportrow_detail::noValue() : m_values[position];
}

const tiz::Value &ExportRow::value(const char *column) const
{
    const int position = m_columns ? m_columns->position(column) : -1;
    return position < 0 ? exportrow_detail::noValue() : m_values[position];
}

std::optional<QString> ExportRow::qbDateOf(const tiz::Value &value)
{
    if (value.isEmptyOrNull())
        return std::nullopt;
    return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ExportRow::textOf(const tiz::Value &value)
{
    // As FieldText, without copying the value: Null, Empty and blank read "".
    if (value.isEmptyOrNull())
        return {};
    QString text = value.toText();
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    return blank ? QString() : text;
}

double ExportRow::numberOf(const tiz::Value &value)
{
    return Module1::NumOrZero(Module1::FieldNum(value));
}

bool ExportRow::flagOf(const tiz::Value &value)
{
    return !value.isEmptyOrNull() && value.toBool();
}

} // namespace qb
