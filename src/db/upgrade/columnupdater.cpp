#include "db/upgrade/columnupdater.h"

#include "db/ddlwriter.h"
#include "db/linerole.h"
#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"

#include <QStringList>

#include <utility>

namespace tiz::schema {

namespace {

    // The columns the schema gained after the first databases were made,
    // oldest first: each table and column as the schema spells them.
    struct AddedColumn
    {
        const char *table;
        const char *column;
        // Run once, with the column's addition, where what it records was
        // known before only by a rule (nullptr: the default is the value).
        const char *fill = nullptr;
    };

    // The company's setting of the first row, as the program reads it.
    #define TIZ_COMPANY_SETTING(column) \
        "(SELECT " column " FROM Company WHERE CompanyKey = (SELECT MIN(CompanyKey) FROM Company))"

    // Before lines kept their role, the shipping box took the first line
    // of the company's shipping item for its own, and the save moved the
    // header's discount into lines of its discount item. The role is given
    // once, by what those wrote, never by the words a user may have changed
    // since ("Shipping by courier"):
    // - the shipping line: the company's shipping item, quantity 1, on an
    //   invoice whose header bills no other shipping (the box moved it into
    //   the line), one line an invoice;
    // - a header discount's line: the company's discount item as a fixed
    //   amount (kind 101), quantity 1, on an invoice whose header takes no
    //   discount of its own. Where that item is a fixed-amount discount a
    //   user also types, its lines look alike but for the words the save
    //   gave them ("Discount…"); the register wrote the item's own words,
    //   but only on lines of a discount item it sets 101 on itself.
    // A line of those items the user typed otherwise stays ordinary.
    #define TIZ_SHIPPING_LINES \
        "SELECT MIN(d.InvDetKey) FROM InvoiceDetail d" \
        " INNER JOIN Product p ON p.ProductKey = d.ProductKey" \
        " WHERE p.ListID <> '' AND p.ListID = " TIZ_COMPANY_SETTING("QbShippingItem") \
        " AND d.Quantity = 1 AND d.ItemType <> 101" \
        " AND NOT EXISTS (SELECT 1 FROM Invoice i WHERE i.InvNomer = d.InvNomer" \
        " AND i.Shipping <> 0 AND i.Shipping <> d.Extention)" \
        " GROUP BY d.InvNomer"
    const char *const kRolesOfMadeLines
        = "UPDATE InvoiceDetail SET LineRole = CASE WHEN InvDetKey IN (" TIZ_SHIPPING_LINES ") THEN 1 ELSE 2 END"
          " WHERE InvDetKey IN (" TIZ_SHIPPING_LINES ")"
          " OR InvDetKey IN (SELECT d.InvDetKey FROM InvoiceDetail d"
          " INNER JOIN Product p ON p.ProductKey = d.ProductKey"
          " WHERE p.ListID <> '' AND p.ListID = " TIZ_COMPANY_SETTING("QbDiscountItem")
          " AND d.ItemType = 101 AND d.Quantity = 1" // 101: a fixed discount's line
          " AND (TRIM(COALESCE(p.MethodSales, '')) <> 'Fixed Amount' OR d.Description LIKE 'Discount%')"
          " AND NOT EXISTS (SELECT 1 FROM Invoice i WHERE i.InvNomer = d.InvNomer"
          " AND (i.Discount <> 0 OR i.DiscountProc <> 0)))";
    #undef TIZ_SHIPPING_LINES
    #undef TIZ_COMPANY_SETTING
    static_assert(LineRole::kShipping == 1 && LineRole::kHeaderDiscount == 2, "the fill's roles");

    const AddedColumn kAddedColumns[] = {
        { "Invoice", "QbCopy" },
        { "Company", "QbShippingItem" },
        { "Company", "QbDiscountItem" },
        { "InvoiceDetail", "LineRole", kRolesOfMadeLines },
        { "Invoice", "TillRounding" },
    };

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

bool ColumnUpdater::pending()
{
    m_present = PresentColumns::of(m_connection, tablesWithAddedColumns());
    const std::optional<PresentColumns> &present = m_present;
    if (!present)
        return true;
    for (const AddedColumn &added : kAddedColumns) {
        const TableDef *table = Schema::instance().table(QLatin1String(added.table));
        if (table && table->column(QLatin1String(added.column))
            && !present->has(QLatin1String(added.table), QLatin1String(added.column)))
            return true;
    }
    return false;
}

bool ColumnUpdater::update()
{
    m_changes = 0;
    m_lastError.clear();
    // What pending() read is not read again.
    const std::optional<PresentColumns> present
        = m_present ? std::exchange(m_present, std::nullopt) : PresentColumns::of(m_connection, tablesWithAddedColumns());
    if (!present) {
        m_lastError = m_connection.errors().value(0).description;
        return false;
    }
    const DdlWriter writer(m_connection.engine());
    for (const AddedColumn &added : kAddedColumns) {
        const QString tableName = QLatin1String(added.table);
        if (present->has(tableName, QLatin1String(added.column)))
            continue;
        const TableDef *table = Schema::instance().table(tableName);
        const ColumnDef *column = table ? table->column(QLatin1String(added.column)) : nullptr;
        if (!column)
            continue; // a column the schema no longer describes is not brought back
        // The column and its first values together: a fill that fails
        // leaves no column behind, so that the next start runs both again.
        const bool begun = m_connection.beginTransaction();
        bool done = begun
            && m_connection.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                        .arg(table->name(), writer.columnDefinition(*column)))
            && (!added.fill || m_connection.execute(QLatin1String(added.fill)));
        if (done)
            done = m_connection.commitTransaction();
        if (!done) {
            // Read before the rollback, whose own statement may replace it.
            const QString engineText
                = tiz::db::FailureMessages::oneLine(m_connection.errors().value(0).description);
            if (begun && m_connection.transactionDepth() > 0)
                m_connection.rollbackTransaction();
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
