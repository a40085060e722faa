#include "db/columnupdater.h"

#include "db/ddlwriter.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statement.h"

#include <QSet>
#include <QStringList>

namespace tiz::schema {

namespace {

    // The columns the schema gained after the first databases were made,
    // oldest first: each table and column as the schema spells them.
    struct AddedColumn
    {
        const char *table;
        const char *column;
    };

    const AddedColumn kAddedColumns[] = {
        { "Invoice", "QbCopy" },
    };

    QStringList tablesWithAddedColumns()
    {
        QStringList tables;
        for (const AddedColumn &added : kAddedColumns)
            if (!tables.contains(QLatin1String(added.table)))
                tables << QLatin1String(added.table);
        return tables;
    }

    QString columnKey(const QString &table, const QString &column)
    {
        return table.toLower() + QLatin1Char('.') + column.toLower();
    }

} // namespace

ColumnUpdater::ColumnUpdater(tiz::db::Connection &connection)
    : m_connection(connection)
{
}

bool ColumnUpdater::isAddedColumn(const QString &table, const QString &column)
{
    for (const AddedColumn &added : kAddedColumns)
        if (table.compare(QLatin1String(added.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(added.column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The names come as plain text: the catalogue's own columns are no table
// of the schema whose names the session would have to look up.
tiz::db::BatchStep ColumnUpdater::presentColumnsRead(tiz::db::Engine engine)
{
    QStringList tables;
    for (const QString &table : tablesWithAddedColumns())
        tables << QLatin1Char('\'') + table.toLower() + QLatin1Char('\'');
    if (engine == tiz::db::Engine::Postgres)
        return { QStringLiteral("SELECT CAST(table_name AS text), CAST(column_name AS text) FROM "
                                "information_schema.columns WHERE table_schema = current_schema() "
                                "AND lower(table_name) IN (%1)")
                     .arg(tables.join(QLatin1Char(','))),
            {} };
    QStringList reads;
    for (const QString &table : tablesWithAddedColumns())
        reads << QStringLiteral("SELECT '%1', name FROM pragma_table_info('%1')").arg(table);
    return { reads.join(QStringLiteral(" UNION ALL ")), {} };
}

bool ColumnUpdater::update()
{
    m_changes = 0;
    m_lastError.clear();
    tiz::db::Statement query = m_connection.prepare(presentColumnsRead(m_connection.engine()).sql,
        tiz::db::Connection::StatementUse::Once);
    bool ok = query.isValid() && query.exec();
    QSet<QString> present;
    while (ok && query.next())
        present.insert(columnKey(query.value(0).toText(), query.value(1).toText()));
    ok = ok && !query.failed();
    query = tiz::db::Statement();
    if (!ok) {
        m_lastError = m_connection.errors().value(0).description;
        return false;
    }
    const DdlWriter writer(m_connection.engine());
    for (const AddedColumn &added : kAddedColumns) {
        const QString tableName = QLatin1String(added.table);
        if (present.contains(columnKey(tableName, QLatin1String(added.column))))
            continue;
        const TableDef *table = Schema::instance().table(tableName);
        const ColumnDef *column = table ? table->column(QLatin1String(added.column)) : nullptr;
        if (!column)
            continue; // a column the schema no longer describes is not brought back
        if (!m_connection.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                      .arg(table->name(), writer.columnDefinition(*column)))) {
            const QString engineText
                = tiz::db::FailureMessages::oneLine(m_connection.errors().value(0).description);
            m_lastError = QStringLiteral("The company database could not be given the column %1.%2; the next "
                                         "start tries again.")
                              .arg(table->name(), column->name)
                + (engineText.isEmpty() ? QString() : QLatin1Char(' ') + engineText);
            return false;
        }
        ++m_changes;
    }
    return true;
}

} // namespace tiz::schema
