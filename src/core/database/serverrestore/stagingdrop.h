#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <QStringList>

class WorkProgress;

namespace Module1 {

class ServerDatabases;

// The database a failed restore made, dropped. A restore that filled the
// server's disk may have taken the server down with it: the drop is asked
// again, on a new connection, until the server answers or a while has
// passed; a drop that could not be made is noted on this machine, and the
// next time the program connects to that server it drops the database, if
// a restore's mark still names it as that restore's.
class StagingDrop
{
public:
    // How the drop went: at once; once the server answered again, or once
    // the sessions still in the database left it; or noted for later, as
    // the server did not answer, or as the database stayed in use.
    enum class Outcome { Dropped, DroppedOnceBack, DroppedOnceFree, NotedUnanswered, NotedInUse };
    // Drops `staging` (made by a restore of `company` on the server of
    // `address`), or notes it for later. The window says what the restore
    // waits for meanwhile: the server, or the sessions in the database.
    static Outcome afterFailure(ServerDatabases &server, const tiz::db::ConnectionParameters &address,
                                const QString &staging, const QString &company, WorkProgress &progress);
    // What a restore says of the drop of `staging`: nothing when it was
    // dropped at once.
    static QString sentence(Outcome outcome, const QString &staging);
    // What the window says while the drop waits.
    static QString waitingText(bool inUse);

    // Drops what was noted for the server of `server` (a connection's
    // address, with the user's login); the databases dropped. Noted ones
    // that are gone, or that no restore's mark names, are forgotten.
    static QStringList finishNoted(const tiz::db::ConnectionParameters &server);

    // How long the server is waited for after a failure; tests shorten it.
    static void setAnswerWaitSeconds(int seconds);

private:
    static void note(const tiz::db::ConnectionParameters &server, const QString &staging, const QString &company);
};

} // namespace Module1
