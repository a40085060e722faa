#pragma once

#include <QString>

namespace Module1 {

class ServerDatabases;

// Puts a restored company (made, checked and marked whole in a database of
// its own) in the place of the company it replaces. The company replaced is
// renamed aside and marked so, and the restored one takes its name, in one
// transaction, so a restore stopped at any point leaves a company under the
// name; the one replaced is dropped only once the restored one is in place.
class CompanySwap
{
public:
    enum class Outcome { Done, Failed, Stopped };
    // `restore` is the restore's number, which names its databases and
    // marks. *error says why on a failure; *notice, on Done, what could not
    // be dropped of the company replaced.
    // Why the restored company could not take the company's place (the
    // company open in another session, or belonging to a user whose
    // companies the user signed in may not replace), as a sentence; empty
    // when nothing is known to keep it. The sessions open on the company
    // count only once the program's own are closed.
    static QString blocker(ServerDatabases &server, const QString &company, bool countSessions);
    static Outcome into(ServerDatabases &server, const QString &company, const QString &restore, QString *error,
                        QString *notice);
};

} // namespace Module1
