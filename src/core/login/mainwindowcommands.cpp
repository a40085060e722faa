#include "core/login/mainwindowcommands.h"

#include "core/login/userrights.h"

namespace tiz::core {

namespace {
MainWindowCommands *gInstalled = nullptr;
}

MainWindowCommands *MainWindowCommands::installed()
{
    return gInstalled;
}

void MainWindowCommands::install(MainWindowCommands *commands)
{
    // What a user's login hid on another window says nothing about this one.
    if (commands != gInstalled)
        UserRights::forgetKeptState();
    gInstalled = commands;
}

} // namespace tiz::core
