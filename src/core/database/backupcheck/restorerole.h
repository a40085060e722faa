#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <optional>

namespace Module1 {

class ServerDatabases;

// The role a server restore signs in with. A dump is judged before it is
// restored, but a restore is run by a role that could do no harm even if a
// dump got code past the judge: not a superuser, unable to make roles, to
// read or write the server's files or to run its programs. A shop's normal
// user is such a role and restores as itself; a user with any of those
// rights (a superuser) has a role made for the one restore, owning the
// database restored into and nothing else, dropped afterwards.
class RestoreRole
{
public:
    explicit RestoreRole(ServerDatabases &server);
    ~RestoreRole();
    RestoreRole(const RestoreRole &) = delete;
    RestoreRole &operator=(const RestoreRole &) = delete;

    // How pg_restore signs in to restore into `staging` (made already) for
    // the user of `address`; no value on a failure (*error says why).
    std::optional<tiz::db::ConnectionParameters> prepare(const tiz::db::ConnectionParameters &address,
                                                         const QString &staging, QString *error);
    // Gives what a role made for the restore owns in `staging` back to the
    // user of `address`, and drops the role.
    bool handBack(const tiz::db::ConnectionParameters &address, const QString &staging, QString *error);
    // Drops a role made for the restore (after `staging` was dropped).
    void drop();

private:
    bool run(const QString &sql, QString *error);

    ServerDatabases &m_server;
    QString m_role;
};

} // namespace Module1
