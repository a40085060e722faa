/*
 * Builds the printed inventory report. It reads the filtered items from Stock, sums four kinds of
 * movement per item over the period, and writes those sums into the held rows in place of the
 * rows' own figures. It then lays the rows out through ListReport with fixed columns. A failed
 * statement stops the report with false.
 */
#include "lists/print/inventoryreport.h"

#include "db/views/viewsql.h"
#include "lists/print/listreport.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/text/centurywindow.h"

#include <QHash>
#include <QLocale>

namespace tiz::lists {

namespace {

    // One movement to sum: the view and column summed, its status condition, the column the date
    // bounds test, and the item row's column that receives the sum.
    struct Movement
    {
        const char *view;
        const char *sum;
        const char *where;
        const char *dateColumn;
        const char *target; // the item row's column that shows it
    };

    // Sales with TxnType below 2 fill Sold and TxnType 2 fills Used. Receipts other than those
    // numbered 'm' or 't' fill Received, and work orders fill Made.
    const Movement kMovements[] = {
        { "SalesReport", "Quantity", "Status < 2 AND TxnType < 2", "Date", "Sum_Quantity" },
        { "SalesReport", "Quantity", "Status < 2 AND TxnType = 2", "Date", "Sum_Sale" },
        { "ReceivReport", "ToDayReceiv",
            "Status < 2 AND ReceiverNomer <> 'm' AND ReceiverNomer <> 't'", "DateReceived",
            "Sum_ToDayReceiv" },
        { "WorkOrderReport", "ToDayReceiv", "Status < 2", "Date", "Sum_Paid" },
    };

    // Sum per item over the period, exact: the stored quantities' decimals
    // added up (a sum of doubles can put a figure lying on a half of the
    // last place shown just below it).
    bool sums(db::Connection &connection, const Movement &movement, const QDate &from,
        const QDate &to, QHash<qint64, double> &byItem)
    {
        // The sum expression comes from ViewSql for the connection's engine.
        QString sql = QStringLiteral("SELECT ProductKey, %1 FROM %2 WHERE %3")
                          .arg(ViewSql(connection.engine()).quantitySum(QLatin1String(movement.sum)),
                              QLatin1String(movement.view), QLatin1String(movement.where));
        QList<Value> values;
        // From is inclusive. To becomes "before the next day", so to = 31 March yields Date < 1
        // April and takes in every time of 31 March.
        if (from.isValid()) {
            sql += QStringLiteral(" AND %1 >= ?").arg(QLatin1String(movement.dateColumn));
            values << Value(from);
        }
        if (to.isValid()) {
            sql += QStringLiteral(" AND %1 < ?").arg(QLatin1String(movement.dateColumn));
            values << Value(to.addDays(1));
        }
        sql += QStringLiteral(" GROUP BY ProductKey");
        // A statement that fails to prepare or run makes the whole report fail.
        db::Statement query = connection.prepare(sql, db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec(values))
            return false;
        // A sum that is not a number, such as NULL, is stored as 0.
        while (query.next())
            byItem.insert(query.value(0).toInteger(),
                query.value(1).isNumber() ? query.value(1).toDouble() : 0.0);
        // A failure while stepping through the results also counts as failure, even after some
        // sums were stored.
        return !query.failed();
    }

    QString dateText(const QDate &day)
    {
        // An invalid bound prints as empty, so an all-time report's title reads "from:   to: ".
        return day.isValid() ? day.toString(CenturyWindow::shortDateFormat(day, QLocale()))
                             : QString();
    }

} // namespace

bool InventoryReport::layout(db::Connection &connection, print::PageDisplayList &pages) const
{
    // The criteria's text is appended as written and its values are bound on open.
    QString sql = QStringLiteral("SELECT * FROM Stock");
    if (!itemCriteria.isEmpty())
        sql += QStringLiteral(" WHERE ") + itemCriteria.text;
    db::Recordset items;
    if (!items.open(connection, sql + QStringLiteral(" ORDER BY CustomerKey"), itemCriteria.values,
            db::LockType::BatchOptimistic))
        return false;
    // The period's movements take the place of the totals in the rows held
    // here; the rows are never written back.
    for (const Movement &movement : kMovements) {
        // Each movement starts with an empty map, so an item missing from this movement's results
        // gets 0 in its column.
        QHash<qint64, double> byItem;
        if (!sums(connection, movement, from, to, byItem))
            return false;
        // When the rows lack the target column, that movement is left out of the report.
        const int column = items.fieldIndex(QString::fromLatin1(movement.target));
        if (column < 0)
            continue;
        // Column 0 is taken as the item key that matches ProductKey in the sums.
        for (int row = 0; row < items.recordCount(); ++row)
            items.setValueAt(
                row, column, Value(byItem.value(items.valueAt(row, 0).toInteger(), 0.0)));
    }
    ListReport report;
    report.title = title + QStringLiteral("   from: ") + dateText(from) + QStringLiteral("  to: ")
        + dateText(to);
    const QString quantity = QStringLiteral("#0.####");
    // Received, Sold, Used and Made show the sums written above; On Hand is the row's own figure.
    report.columns = { { "FullName", "Item", 2200, false, {}, false },
        { "CompanyName", "Description", 2900, false, {}, false },
        { "On_Hand", "On Hand", 1100, true, quantity, true },
        { "Sum_ToDayReceiv", "Received", 1100, true, quantity, true },
        { "Sum_Quantity", "Sold", 1100, true, quantity, true },
        { "Sum_Sale", "Used", 1100, true, quantity, true },
        { "Sum_Paid", "Made", 1100, true, quantity, true } };
    print::FontMetricsMeasurer measurer;
    report.layout(items, measurer, pages);
    // Zero items still lay out a titled report.
    return true;
}

} // namespace tiz::lists
