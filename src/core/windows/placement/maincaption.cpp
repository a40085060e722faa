/*
 * Keeps the caption in a function-local static and passes each change to the installed callback. A
 * caption set before any callback is installed is stored but stays unshown until the next set.
 */
#include "core/windows/placement/maincaption.h"

namespace Module1 {

namespace {
    QString &caption()
    {
        static QString text;
        return text;
    }
    std::function<void(const QString &)> &shower()
    {
        static std::function<void(const QString &)> show;
        return show;
    }
} // namespace

void SetMainCaption(const QString &text)
{
    caption() = text;
    if (shower())
        shower()(text);
}

QString MainCaption()
{
    return caption();
}

void InstallMainCaption(std::function<void(const QString &)> show)
{
    shower() = std::move(show);
}

} // namespace Module1
