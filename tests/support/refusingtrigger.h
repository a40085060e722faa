#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace tiz::test {

// A failure injected at save: while it stands, every UPDATE of `table`
// whose old row meets `condition` (SQL over OLD.<column>) is refused by the
// database, on either engine. remove() lets the writes through again.
class RefusingTrigger
{
public:
    RefusingTrigger(db::Connection &connection, const QString &table, const QString &condition)
        : m_connection(connection), m_table(table)
    {
        const QString name = QStringLiteral("refuse_%1").arg(table);
        if (connection.engine() == db::Engine::Sqlite) {
            m_ready = connection.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN %3 "
                                                        "BEGIN SELECT RAISE(ABORT, 'update refused'); END")
                                             .arg(name, table, condition));
            return;
        }
        m_ready = connection.execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                                    "RAISE EXCEPTION 'update refused'; END $$ LANGUAGE plpgsql")
                                         .arg(name))
                  && connection.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW "
                                                       "WHEN (%3) EXECUTE FUNCTION %1()")
                                            .arg(name, table, condition));
    }
    bool isReady() const { return m_ready; }
    bool remove()
    {
        const QString name = QStringLiteral("refuse_%1").arg(m_table);
        if (m_connection.engine() == db::Engine::Sqlite)
            return m_connection.execute(QStringLiteral("DROP TRIGGER %1").arg(name));
        return m_connection.execute(QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1()").arg(name, m_table));
    }

private:
    db::Connection &m_connection;
    QString m_table;
    bool m_ready = false;
};

}  // namespace tiz::test
