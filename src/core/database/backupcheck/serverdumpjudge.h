#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>

namespace Module1 {

class ServerDatabases;

// Judges a dump before any of it is restored (DumpSchemaCheck), against the
// dump of the program's own schema made on the same server with the same
// tools, so that both texts are written alike. The reference is built in
// the database the restore goes into, which is then made empty again.
class ServerDumpJudge
{
public:
    ServerDumpJudge(ServerDatabases &server, const tiz::db::ConnectionParameters &address, const QString &staging,
                    const QString &workFolder);

    // False when the dump or the reference could not be read (*error says
    // why); otherwise *problem is the empty text for a dump that holds only
    // what the program makes, and listFile() names the entries to restore.
    bool judge(const QString &dump, QString *problem, QString *error);
    QString listFile() const;

private:
    bool makeReference(const QString &file, QString *error);

    ServerDatabases &m_server;
    tiz::db::ConnectionParameters m_address;
    QString m_staging;
    QString m_workFolder;
};

} // namespace Module1
