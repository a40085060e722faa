#pragma once

#include <QString>
#include <QStringList>

namespace Module1 {

class ServerDatabases;

// What a restore that was stopped part way (the program killed, the machine
// down) left on the server: the database it was restoring into, and, from
// earlier builds that restored through a role of their own, that login
// role (tiz_restore_…) with the databases it owns. The next restore drops
// them before it starts.
class RestoreLeftovers
{
public:
    explicit RestoreLeftovers(ServerDatabases &server);

    // Drops `staging` when it exists; false when it cannot be (*error says
    // why: the restore cannot go on without it). The earlier roles are
    // dropped too; what of them could not be is in notice(), for the user,
    // and does not stop the restore.
    bool clear(const QString &staging, QString *error);
    const QString &notice() const { return m_notice; }

private:
    void dropEarlierRoles();

    ServerDatabases &m_server;
    QString m_notice;
};

} // namespace Module1
