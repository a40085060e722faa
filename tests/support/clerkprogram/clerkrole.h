#pragma once

#include <QStringList>

#include <functional>
#include <string>

namespace tiz::test {

class ClerkChannel;

// What another clerk's program does when a test starts it (ClerkProgram).
// A role is registered by name in the test program, by a static ClerkRole
// beside the code that starts it, and runs as the one test of a second
// process of the same program: its window's save runs on that program's
// own thread beside this one's, each with a connection of its own, as on
// two machines. What fails there fails that process's test, the watch of
// balance writers included, and the test that started it hears so.
class ClerkRole
{
public:
    using Body = std::function<void(ClerkChannel &channel, const QStringList &arguments)>;
    ClerkRole(const char *name, Body body);

    // Runs role `name` as the process's one test (testmain does, given
    // --tiz-clerk=<name>), with the channel on ClerkChannel::kProgramEnd;
    // the process's exit status.
    static int run(const std::string &name, const QStringList &arguments);
};

}  // namespace tiz::test
