#include "exchange/previousdb/listcopy.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QStringList>
#include <vector>

namespace tiz::previousdb {

namespace listcopy_detail {

QString firstError(const db::Connection &connection)
{
    const ProviderErrors &errors = connection.errors();
    return errors.isEmpty() ? QStringLiteral("The database gave no reason.")
                            : errors.first().description;
}

// The labels of a table's columns in the destination.
std::optional<QStringList> columnsOf(db::Connection &connection, const QString &table)
{
    db::Statement query = connection.prepare(
        QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table), db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec())
        return std::nullopt;
    QStringList names;
    for (int i = 0; i < query.columnCount(); ++i)
        names << query.column(i).name;
    return names;
}

const ReferenceColumn *referenceOf(const QString &table, const QString &column)
{
    for (const ReferenceColumn &reference : referenceColumns()) {
        if (table.compare(QLatin1String(reference.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(reference.column), Qt::CaseInsensitive) == 0)
            return &reference;
    }
    return nullptr;
}

} // namespace listcopy_detail

using listcopy_detail::firstError;

struct ListCopy::Column
{
    int sourceIndex;
    QString name;
    const ReferenceColumn *reference;
};

ListCopy::ListCopy(db::Connection &source, db::Connection &destination)
    : m_source(source), m_destination(destination)
{
}

std::optional<long long> ListCopy::translatedKey(
    const ReferenceColumn &reference, long long sourceKey, QString *error)
{
    if (sourceKey == 0)
        return 0;
    const QString cacheKey = QStringLiteral("%1.%2.%3")
                                 .arg(QLatin1String(reference.table),
                                     QLatin1String(reference.column))
                                 .arg(sourceKey);
    if (auto found = m_translated.constFind(cacheKey); found != m_translated.constEnd())
        return *found;
    const QString table = QLatin1String(reference.referencedTable);
    const QString key = QLatin1String(reference.referencedKey);
    const QString name = QLatin1String(reference.referencedName);
    db::Statement sourceName = m_source.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(name, table, key));
    if (!sourceName.isValid() || !sourceName.exec({ Value(sourceKey) })) {
        *error = firstError(m_source);
        return std::nullopt;
    }
    long long translated = 0;
    const bool named = sourceName.next();
    if (sourceName.failed()) {
        *error = firstError(m_source);
        return std::nullopt;
    }
    const Value nameValue = named ? sourceName.value(0) : Value();
    if (named && !nameValue.isEmptyOrNull() && !nameValue.toText().trimmed().isEmpty()) {
        db::Statement here = m_destination.prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY %1").arg(key, table, name));
        if (!here.isValid() || !here.exec({ nameValue })) {
            *error = firstError(m_destination);
            return std::nullopt;
        }
        if (here.next())
            translated = here.value(0).toInteger();
        else if (here.failed()) {
            *error = firstError(m_destination);
            return std::nullopt;
        }
    }
    // Rows added later may be named by later rows: only hits are kept.
    if (translated != 0)
        m_translated.insert(cacheKey, translated);
    return translated;
}

std::optional<int> ListCopy::copy(const MasterList &list, QString *error)
{
    const QString table = QLatin1String(list.table);
    const QString nameColumn = QLatin1String(list.nameColumn);
    auto fail = [&](const QString &where, const QString &reason) -> std::optional<int> {
        *error = QStringLiteral("%1%2: %3").arg(table, where, reason);
        return std::nullopt;
    };

    db::Statement rows = m_source.prepare(
        QStringLiteral("SELECT * FROM %1").arg(table), db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec())
        return fail(QString(), firstError(m_source));
    std::vector<std::vector<Value>> sourceRows;
    while (rows.next()) {
        sourceRows.emplace_back();
        rows.readRow(sourceRows.back());
    }
    if (rows.failed())
        return fail(QString(), firstError(m_source));
    if (sourceRows.empty())
        return 0;
    const int nameIndex = rows.columnIndex(nameColumn);
    if (nameIndex < 0)
        return fail(QString(), QStringLiteral("the column %1 is missing").arg(nameColumn));

    const std::optional<QStringList> here = listcopy_detail::columnsOf(m_destination, table);
    if (!here)
        return fail(QString(), firstError(m_destination));
    // Every source column but the first (the source's own key) that the
    // destination also has.
    std::vector<Column> columns;
    for (int i = 1; i < rows.columnCount(); ++i) {
        const QString name = rows.column(i).name;
        if (here->contains(name, Qt::CaseInsensitive))
            columns.push_back({ i, name, listcopy_detail::referenceOf(table, name) });
    }

    db::Transaction transaction(m_destination);
    if (!transaction.isActive())
        return fail(QString(), firstError(m_destination));
    db::Statement exists = m_destination.prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, nameColumn));
    int added = 0;
    for (const std::vector<Value> &row : sourceRows) {
        const Value &nameValue = row[size_t(nameIndex)];
        const QString name = nameValue.isEmptyOrNull() ? QString() : nameValue.toText();
        if (name.trimmed().isEmpty())
            continue;
        const QString where = QStringLiteral(" row \"%1\"").arg(name);
        if (!exists.isValid() || !exists.exec({ nameValue }) || !exists.next())
            return fail(where, firstError(m_destination));
        if (exists.value(0).toInteger() > 0)
            continue;
        QStringList names;
        QStringList marks;
        QList<Value> values;
        for (const Column &column : columns) {
            Value value = row[size_t(column.sourceIndex)];
            if (value.isEmptyOrNull())
                continue;
            if (column.reference) {
                QString reason;
                const std::optional<long long> key
                    = translatedKey(*column.reference, value.toInteger(), &reason);
                if (!key)
                    return fail(where, reason);
                value = Value(*key);
            }
            names << column.name;
            marks << QStringLiteral("?");
            values << value;
        }
        const QString insert = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, nameColumn)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        if (names.isEmpty())
            values << nameValue;
        if (!m_destination.execute(insert, values))
            return fail(where, firstError(m_destination));
        ++added;
    }
    if (!transaction.commit())
        return fail(QString(), firstError(m_destination));
    return added;
}

} // namespace tiz::previousdb
