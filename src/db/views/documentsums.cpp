/*
 * Builds LEFT JOIN clauses whose subqueries each sum one kind of line per document (payments
 * applied, or invoice totals per order) through the held ViewSql's money sum.
 */
#include "db/views/documentsums.h"

namespace ModuleSQL {

QString DocumentSums::paid(const QString &applications, const QString &alias,
    const QString &documentKey, const QString &filter) const
{
    // The template has no space between %3 and GROUP BY, so the clause carries its own trailing
    // space; an empty filter leaves "FROM <applications> GROUP BY".
    const QString where = filter.isEmpty() ? QString() : QStringLiteral("WHERE %1 ").arg(filter);
    return QStringLiteral("LEFT JOIN (SELECT %1.InvKey, %2 AS Paid FROM %1 %3"
                          "GROUP BY %1.InvKey) AS %4 ON %4.InvKey = %5")
        .arg(applications, m_sql.moneySum(applications + QStringLiteral(".PaidAmount")),
            where, alias, documentKey);
}

QString DocumentSums::invoicedPerOrder(
    const QString &alias, const QString &column, bool statusZeroOnly) const
{
    // With statusZeroOnly, an invoice of any other status, or a Null one, falls to ELSE 0: totals
    // 100 at status 0 and 40 at status 2 sum to 100, not 140.
    const QString amount = statusZeroOnly
        ? QStringLiteral("CASE WHEN Invoice.Status = 0 THEN Invoice.Total ELSE 0 END")
        : QStringLiteral("Invoice.Total");
    return QStringLiteral("LEFT JOIN (SELECT Invoice.OrdKey, %1 AS %2 FROM Invoice "
                          "GROUP BY Invoice.OrdKey) AS %3 ON %3.OrdKey = SOrder.InvKey")
        .arg(m_sql.moneySum(amount), column, alias);
}

} // namespace ModuleSQL
