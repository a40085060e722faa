#pragma once

#include "platform/db/statement.h"

#include <QList>
#include <QString>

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

    // Runs the query; false when preparing or running it failed.
    bool exec(const QList<Value> &values);
    // Runs the query and moves to its first row; false on failure, `found`
    // tells whether there was a row.
    bool first(const QList<Value> &values, bool &found);
    bool next() { return m_statement.next(); }
    // After next() returned false: whether reading stopped on an error.
    bool failed() const { return m_statement.failed(); }
    Value operator[](const QString &column) const { return m_statement.value(column); }
    Value value(int index) const { return m_statement.value(index); }
    // The index of a column of the latest run; -1 when there is none.
    int indexOf(const QString &column) const { return m_statement.columnIndex(column); }

    // The engine's reasons for the latest failure.
    QString errorText() const;

private:
    db::Connection &m_connection;
    QString m_sql;
    db::Statement m_statement;
    bool m_prepared = false;
};

}  // namespace tiz::reports
