#pragma once

#include "db/views/viewsql.h"

#include <QString>

namespace ModuleSQL {

// Sums over the lines of other tables joined onto document rows, each summed
// per document in its own subquery so that no sum repeats once per row of
// another side.
class DocumentSums
{
public:
    explicit DocumentSums(const tiz::ViewSql &sql)
        : m_sql(sql)
    {
    }

    // "LEFT JOIN (...) AS <alias> ON <alias>.InvKey = <documentKey>": the
    // Paid of each document from the application lines (or lines view)
    // `applications`, only those meeting `filter` when one is given.
    QString paid(const QString &applications, const QString &alias, const QString &documentKey,
        const QString &filter = {}) const;
    // "LEFT JOIN (...) AS <alias> ON <alias>.OrdKey = SOrder.InvKey": the
    // invoice totals of each sales order as <column>; with statusZeroOnly only
    // invoices of status 0 add their total (an empty status adds nothing).
    QString invoicedPerOrder(
        const QString &alias, const QString &column, bool statusZeroOnly) const;

private:
    const tiz::ViewSql &m_sql;
};

} // namespace ModuleSQL
