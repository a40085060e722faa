/*
 * Brings a company database made before some columns existed up to the schema. It keeps a list of
 * the columns the schema gained, reads which of them each affected table already has, and adds
 * each missing one with an ALTER TABLE built from the schema's own definition of that column.
 * isAddedColumn tells whether a table and column pair is in that list. presentColumnsRead gives
 * the read of present columns for the same tables, for a caller that batches it. update() can run
 * again after a failure: the columns it already added are then found present and skipped.
 */
#include "db/columnupdater.h"

#include "db/ddlwriter.h"
#include "db/presentcolumns.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"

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

    // The order of entries is the order update() adds missing columns in. A table may appear in
    // more than one entry.
    const AddedColumn kAddedColumns[] = {
        { "Invoice", "QbCopy" },
        { "Company", "QbShippingItem" },
        { "Company", "QbDiscountItem" },
    };

    // Lists the distinct table names in first-seen order, so each table's columns are read once:
    // the three entries give Invoice, then Company.
    QStringList tablesWithAddedColumns()
    {
        QStringList tables;
        for (const AddedColumn &added : kAddedColumns)
            if (!tables.contains(QLatin1String(added.table)))
                tables << QLatin1String(added.table);
        return tables;
    }

} // namespace

ColumnUpdater::ColumnUpdater(tiz::db::Connection &connection)
    : m_connection(connection)
{
}

// Case is ignored on both names, so "invoice" with "qbcopy" matches the first entry.
bool ColumnUpdater::isAddedColumn(const QString &table, const QString &column)
{
    for (const AddedColumn &added : kAddedColumns)
        if (table.compare(QLatin1String(added.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(added.column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

tiz::db::BatchStep ColumnUpdater::presentColumnsRead(tiz::db::Engine engine)
{
    return PresentColumns::read(engine, tablesWithAddedColumns());
}

bool ColumnUpdater::update()
{
    // Both results are reset so that the change count and lastError describe this call alone.
    // m_changes counts only columns this call added, including any added before a later failure.
    m_changes = 0;
    m_lastError.clear();
    const std::optional<PresentColumns> present = PresentColumns::of(m_connection, tablesWithAddedColumns());
    if (!present) {
        // errors() may be empty; value(0) then yields a default entry, so the message can be
        // empty.
        m_lastError = m_connection.errors().value(0).description;
        return false;
    }
    const DdlWriter writer(m_connection.engine());
    for (const AddedColumn &added : kAddedColumns) {
        const QString tableName = QLatin1String(added.table);
        if (present->has(tableName, QLatin1String(added.column)))
            continue;
        // A table or column the schema does not describe is skipped. The pointers stay valid
        // because Schema::instance() lives for the whole program.
        const TableDef *table = Schema::instance().table(tableName);
        const ColumnDef *column = table ? table->column(QLatin1String(added.column)) : nullptr;
        if (!column)
            continue; // a column the schema no longer describes is not brought back
        // The column's type, size, default and NOT NULL come from DdlWriter for this connection's
        // engine, so an added column is spelled as in a database built new.
        if (!m_connection.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                      .arg(table->name(), writer.columnDefinition(*column)))) {
            // The engine's text is folded to one line before it is appended after the sentence.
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
