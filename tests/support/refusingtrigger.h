#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace tiz::test {

// A failure injected at save: while it stands, every `event` (UPDATE,
// INSERT or DELETE) of `table` whose row meets `condition` (SQL over
// OLD.<column>, or NEW.<column> for an insert) is refused by the database,
// on either engine. remove() lets the writes through again.
class RefusingTrigger
{
public:
    RefusingTrigger(db::Connection &connection, const QString &table, const QString &condition,
                    const QString &event = QStringLiteral("UPDATE"))
        : m_connection(connection), m_table(table),
          m_name(QStringLiteral("refuse_%1_%2").arg(table, event.toLower()))
    {
        const QString message = event.toLower() + QStringLiteral(" refused");
        if (connection.engine() == db::Engine::Sqlite) {
            m_ready = connection.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 "
                                                        "BEGIN SELECT RAISE(ABORT, '%5'); END")
                                             .arg(m_name, event, table, condition, message));
            return;
        }
        m_ready = connection.execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                                    "RAISE EXCEPTION '%2'; END $$ LANGUAGE plpgsql")
                                         .arg(m_name, message))
                  && connection.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW "
                                                       "WHEN (%4) EXECUTE FUNCTION %1()")
                                            .arg(m_name, event, table, condition));
    }
    bool isReady() const { return m_ready; }
    bool remove()
    {
        if (m_connection.engine() == db::Engine::Sqlite)
            return m_connection.execute(QStringLiteral("DROP TRIGGER %1").arg(m_name));
        return m_connection.execute(QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1()").arg(m_name, m_table));
    }

private:
    db::Connection &m_connection;
    QString m_table;
    QString m_name;
    bool m_ready = false;
};

}  // namespace tiz::test
