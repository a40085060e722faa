#pragma once

#include "platform/db/connectionparameters.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <optional>

namespace tiz::test {

// The balance tables (documents and their applications) a statement writes
// when it writes through a view of a server database: the server writes
// the table under an updatable view, under a view of such a view, under a
// session's temporary view, or the table a rule on the written one rewrites
// the write to. Read from the server's catalog in a session of the watch's
// own, once for each database until a statement changes a view, a rule or
// a database.
class ServerViewTables
{
public:
    struct Written
    {
        QStringList tables; // as keptTableNamed() spells them
        QSet<QString> columns; // their columns, lower case
    };

    // What a write through `name` writes; none when `name` is no view of
    // a balance table.
    std::optional<Written> through(const db::ConnectionParameters &parameters, const QString &name);
    // Read the catalog again before the next answer.
    void forget();

private:
    using Views = std::map<QString, Written>; // by the view's name, lower case
    static std::optional<Views> read(const db::ConnectionParameters &parameters);

    std::mutex m_mutex;
    std::map<QString, Views> m_databases;
};

}  // namespace tiz::test
