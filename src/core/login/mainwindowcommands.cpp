#include "core/login/mainwindowcommands.h"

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
    gInstalled = commands;
}

} // namespace tiz::core
