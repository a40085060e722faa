/*
 * Creates the Qt application, runs the startup call, then enters the event loop.
 */
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Module1::Main();
    // The event loop's exit code becomes the process's.
    return app.exec();
}
