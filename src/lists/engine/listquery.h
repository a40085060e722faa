#pragma once

#include "lists/filter/sqlcondition.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace tiz::lists {

// The full query of a list: its select, " WHERE " and the criteria, " ORDER
// BY " and the sort field (the key without one). A sort field the select does not bring back (a
// stored sort of another version, a column removed) orders by the key
// column instead of failing.
struct ListQuery
{
    QString select; // "SELECT ... FROM ..."
    SqlCondition condition;
    QString orderBy; // a field name, optionally followed by " Desc"
    QString keyColumn = QStringLiteral("CustomerKey");

    // The SQL text with '?' marks for condition.values. `columns` are the
    // field names the select brings back.
    QString sql(const QStringList &columns) const;
    // The same, the select's columns read from the database when there is a
    // sort to check. False when they could not be read (reason in the
    // connection's errors).
    bool sql(db::Connection &connection, QString &text) const;
    // The field names of a select, read without reading rows. False when the
    // select fails (reason in the connection's errors).
    static bool columnsOf(db::Connection &connection, const QString &select, QStringList &columns);
    // The query columnsOf() runs, to read it ahead with others.
    static db::BatchStep columnsRead(const QString &select);
    // The field a stored sort names ("Total Desc": "Total") and its SQL
    // direction (" DESC", or empty for ascending).
    static QString sortField(const QString &orderBy, QString *direction);
};

} // namespace tiz::lists
