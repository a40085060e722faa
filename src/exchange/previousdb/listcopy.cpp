#include "exchange/previousdb/listcopy.h"

#include "db/storednumber.h"
#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "exchange/previousdb/destinationvalue.h"
#include "exchange/previousdb/sourcefailure.h"
#include "exchange/previousdb/sourcepieces.h"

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

// A table's columns in the destination, with the type and size each takes.
std::optional<std::vector<db::ColumnInfo>> columnsOf(db::Connection &connection, const QString &table)
{
    db::Statement query = connection.prepare(
        QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table), db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec())
        return std::nullopt;
    std::vector<db::ColumnInfo> columns;
    for (int i = 0; i < query.columnCount(); ++i)
        columns.push_back(query.column(i));
    return columns;
}

const db::ColumnInfo *columnNamed(const std::vector<db::ColumnInfo> &columns, const QString &name)
{
    for (const db::ColumnInfo &column : columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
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
    db::ColumnInfo destination;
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
        *error = SourceFailure::reason(m_source);
        return std::nullopt;
    }
    long long translated = 0;
    const bool named = sourceName.next();
    if (sourceName.failed()) {
        *error = SourceFailure::reason(m_source);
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

    const std::optional<std::vector<db::ColumnInfo>> here = listcopy_detail::columnsOf(m_destination, table);
    if (!here)
        return fail(QString(), firstError(m_destination));
    const db::ColumnInfo *nameInfo = listcopy_detail::columnNamed(*here, nameColumn);
    if (!nameInfo)
        return fail(QString(), QStringLiteral("the column %1 is missing here").arg(nameColumn));
    // The program's own columns of the table, as far as the source has them
    // (an earlier build's file lacks those added since) and this database
    // does too; the source's own key is read only to go on after it.
    const std::optional<SourceColumns> source = sourceColumns(table, nameColumn, error);
    if (!source)
        return fail(QString(), *error);
    std::vector<Column> columns;
    for (int i = 0; i < int(source->names.size()); ++i) {
        const QString &name = source->names[size_t(i)];
        if (const db::ColumnInfo *destination = listcopy_detail::columnNamed(*here, name))
            columns.push_back({ i + 2, *destination, listcopy_detail::referenceOf(table, name) });
    }

    db::Transaction transaction(m_destination);
    if (!transaction.isActive())
        return fail(QString(), firstError(m_destination));
    SourcePieces::Read read { source->selected.join(QLatin1Char(',')), table, source->key,
                              {}, {} };
    for (const QString &column : source->selected.mid(1))
        read.longColumns.push_back({ column, column });
    SourcePieces pieces(m_source, std::move(read));
    pieces.setRunner(m_run);
    std::vector<std::vector<Value>> piece;
    int added = 0;
    for (;;) {
        if (m_goOn && !m_goOn()) {
            m_stopped = true;
            return fail(QString(), QStringLiteral("the import was stopped"));
        }
        QString reason;
        if (!pieces.next(&piece, &reason)) {
            m_stopped = pieces.stopped();
            return fail(QString(), reason);
        }
        if (piece.empty())
            break;
        for (const std::vector<Value> &row : piece) {
            const std::optional<bool> stored = copyRow(table, nameColumn, *nameInfo, columns, row, error);
            if (!stored)
                return std::nullopt;
            added += *stored ? 1 : 0;
        }
    }
    if (!transaction.commit())
        return fail(QString(), firstError(m_destination));
    return added;
}

std::optional<ListCopy::SourceColumns> ListCopy::sourceColumns(
    const QString &table, const QString &nameColumn, QString *error)
{
    const schema::TableDef *own = schema::Schema::instance().table(table);
    if (!own || own->keyColumn().isEmpty()) {
        *error = QStringLiteral("the program has no such list");
        return std::nullopt;
    }
    const std::optional<schema::PresentColumns> present = schema::PresentColumns::of(m_source, { table });
    if (!present) {
        *error = SourceFailure::reason(m_source);
        return std::nullopt;
    }
    SourceColumns source;
    source.key = own->keyColumn();
    source.selected = QStringList { source.key, nameColumn };
    for (const schema::ColumnDef &column : own->columns()) {
        if (column.name.compare(source.key, Qt::CaseInsensitive) == 0
            || column.name.compare(nameColumn, Qt::CaseInsensitive) == 0 || !present->has(table, column.name))
            continue;
        source.names.push_back(column.name);
        source.selected << column.name;
    }
    return source;
}

// One source row (key, name, then the columns): added unless its name is
// blank or used here already (false), or left out and listed when a value
// does not fit (false); no value after a failure, *error naming the row.
std::optional<bool> ListCopy::copyRow(const QString &table, const QString &nameColumn,
    const db::ColumnInfo &nameInfo, const std::vector<Column> &columns, const std::vector<Value> &row, QString *error)
{
    auto fail = [&](const QString &where, const QString &reason) -> std::optional<bool> {
        *error = QStringLiteral("%1%2: %3").arg(table, where, reason);
        return std::nullopt;
    };
    const Value &sourceName = row[1];
    if (sourceName.isEmptyOrNull() || (!sourceName.isBytes() && sourceName.toText().trimmed().isEmpty()))
        return false;
    // Each value as its column here takes it; a row with a value that
    // does not fit is left out whole and listed.
    Value nameValue;
    QStringList problems;
    QString problem;
    if (!DestinationValue::convert(sourceName, nameInfo, &nameValue, &problem))
        problems << problem;
    std::vector<Value> converted(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const Value &value = row[size_t(columns[c].sourceIndex)];
        if (!value.isEmptyOrNull() && !DestinationValue::convert(value, columns[c].destination, &converted[c], &problem))
            problems << problem;
    }
    const QString where = sourceName.isText() && sourceName.toText().size() <= 60
        ? QStringLiteral(" row \"%1\"").arg(sourceName.toText())
        : QStringLiteral(" row %1").arg(DestinationValue::shown(sourceName));
    if (!problems.isEmpty()) {
        problems.removeDuplicates();
        m_leftOut << table + where + QStringLiteral(" (") + problems.join(QStringLiteral("; ")) + QLatin1Char(')');
        return false;
    }
    db::Statement exists = m_destination.prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, nameColumn));
    if (!exists.isValid() || !exists.exec({ nameValue }) || !exists.next())
        return fail(where, firstError(m_destination));
    if (exists.value(0).toInteger() > 0)
        return false;
    exists = db::Statement();
    QStringList names { nameColumn };
    QStringList marks { QStringLiteral("?") };
    QList<Value> values { nameValue };
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column &column = columns[c];
        if (row[size_t(column.sourceIndex)].isEmptyOrNull())
            continue;
        Value value = converted[c];
        if (column.reference) {
            QString reason;
            const std::optional<long long> key = translatedKey(*column.reference, value.toInteger(), &reason);
            if (!key)
                return fail(where, reason);
            value = Value(*key);
        }
        names << column.destination.name;
        marks << QStringLiteral("?");
        // A number keeps the places of its column (a price or a quantity five).
        values << schema::StoredNumber::bound(table, column.destination.name, value);
    }
    if (!m_destination.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values))
        return fail(where, firstError(m_destination));
    return true;
}

} // namespace tiz::previousdb
