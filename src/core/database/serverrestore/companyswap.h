#pragma once

#include <QString>
#include <functional>

namespace Module1 {

class ServerDatabases;

// Puts a restored company (made and checked in a database of its own) in
// the place of the company it replaces. The company replaced is renamed
// aside and the restored one takes its name in one transaction, so a
// restore stopped at any point leaves a company under the name; the one
// replaced is dropped only once the restored one is in place.
class CompanySwap
{
public:
    // The database a restore makes the company in, and the one the company
    // it replaces is kept under until the restored one is in place.
    static QString stagingName(const QString &company);
    static QString asideName(const QString &company);

    // Where a restore may be stopped as if the program were killed there:
    // the company replaced renamed aside and the restored one not yet in
    // its place (in the swap's transaction), or the restored one in place
    // and the one replaced not yet dropped.
    enum class Step { RenamedAside, InPlace };
    // Tests install a stop that answers true for the step to stop at; the
    // swap then ends its session as a killed program would, with nothing
    // more sent. An empty function removes it.
    static void installStop(std::function<bool(Step)> stop);

    enum class Outcome { Done, Failed, Stopped };
    // *error says why on a failure; *notice, on Done, what could not be
    // dropped of the company replaced.
    static Outcome into(ServerDatabases &server, const QString &company, QString *error, QString *notice);
};

} // namespace Module1
