#pragma once

#include <QUrl>
#include <functional>

namespace tiz::core {

// Hands links to the desktop (the browser, the mail program). Tests install
// their own handler so that nothing is opened.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    // True when the desktop accepted the link.
    static bool open(const QUrl &url);
    // An empty handler restores the desktop.
    static void setHandler(Handler handler);
};

}  // namespace tiz::core
