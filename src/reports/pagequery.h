#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/statement.h"

#include <QList>
#include <QString>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// One query of a renderer, prepared once and run for every record of the
// print list with its values bound. A failure is kept as text for the
// caller; it never reads as "no row".
class PageQuery
{
public:
    PageQuery(db::Connection &connection, const QString &sql);

    // Its text, as a read sent ahead of it gives it.
    const QString &sql() const { return m_sql; }

    // Runs the query; false when preparing or running it failed.
    bool exec(const QList<Value> &values);
    // Runs the query and keeps its first row, its reading ended (the rows
    // after it are passed over: a reading left open on a file would hold
    // every other clerk's write back while the page is written); false on
    // failure, `found` tells whether there was a row.
    bool first(const QList<Value> &values, bool &found);
    bool next() { return m_statement.next(); }
    // After next() returned false: whether reading stopped on an error.
    bool failed() const { return m_statement.failed(); }
    // Of the row first() kept, else of the current row of exec().
    Value operator[](const QString &column) const { return value(indexOf(column)); }
    Value value(int index) const;
    // The index of a column of the latest run; -1 when there is none.
    int indexOf(const QString &column) const;
    // The columns and values of the row first() kept.
    const std::vector<db::ColumnInfo> &keptColumns() const { return m_keptColumns; }
    const std::vector<Value> &keptRow() const { return m_keptRow; }

    // The engine's reasons for the latest failure.
    QString errorText() const;

private:
    db::Connection &m_connection;
    QString m_sql;
    db::Statement m_statement;
    bool m_prepared = false;
    bool m_kept = false;  // the latest run was first()'s
    std::vector<db::ColumnInfo> m_keptColumns;
    std::vector<Value> m_keptRow;
};

}  // namespace tiz::reports
