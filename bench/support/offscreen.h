#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tiz::bench {

// For benchmarks that show their widgets: without a chosen platform they draw
// offscreen. Meant for a namespace-scope initializer, so it runs before main
// makes the application.
inline bool drawOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

}  // namespace tiz::bench
