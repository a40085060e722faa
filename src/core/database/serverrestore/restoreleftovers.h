#pragma once

#include "core/connection/restoremark.h"
#include "platform/db/connectionparameters.h"

#include <QString>
#include <QStringList>

namespace Module1 {

class ServerDatabases;

// What a restore of the same company that was stopped part way (the
// program killed, the machine down) left on the server, dealt with by the
// next restore before it starts. Only databases marked by a restore of
// this company are touched (RestoreMark): the company it replaced, kept
// aside until the restored one was in place; the database it was restoring
// into, whole or not. Besides, earlier builds that restored through a role
// of their own left that login role (tiz_restore_…) with the databases it
// owns. A leftover that holds a whole company is never dropped unsaid:
// where the company's name is free it is put back under it, and the
// restore stops there; otherwise what is dropped is named.
class RestoreLeftovers
{
public:
    explicit RestoreLeftovers(ServerDatabases &server);

    // Clears what a stopped restore into `company` left; false when it
    // cannot be (*error says why: the restore cannot go on without it).
    // What was done, and what of the earlier roles could not be dropped,
    // is in notice(), for the user; it does not stop the restore.
    bool clear(const tiz::db::ConnectionParameters &company, QString *error);
    const QString &notice() const { return m_notice; }
    // Whether a leftover company was put back under the company's name:
    // the user has not been asked to replace it.
    bool putBack() const { return m_putBack; }

private:
    bool clearOne(const tiz::db::ConnectionParameters &company, const RestoreMark &mark, bool companyExists,
                  QString *error);
    bool takeName(const RestoreMark &mark, QString *error);
    void dropEarlierRoles();
    void tell(const QString &sentence);

    ServerDatabases &m_server;
    QString m_notice;
    bool m_putBack = false;
};

} // namespace Module1
