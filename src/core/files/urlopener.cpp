/*
 * Sends each link to the installed handler when one is set, otherwise to QDesktopServices; open
 * and setHandler share one function-local static handler.
 */
#include "core/files/urlopener.h"

#include <QDesktopServices>

namespace tiz::core {

namespace {

UrlOpener::Handler &handler()
{
    static UrlOpener::Handler installed;
    return installed;
}

}  // namespace

bool UrlOpener::open(const QUrl &url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

}  // namespace tiz::core
