#include "shell/windowplacement.h"

#include "core/windows/screenfit.h"
#include "platform/registry/registrystore.h"

#include <QRect>
#include <QWidget>

namespace tiz::shell {

namespace {

    constexpr double kTwipsPerInch = 1440.0;

    struct Key
    {
        const char *name;
        double defaultTwips;
    };

    constexpr Key kLeft { "MainLeft", 1000 };
    constexpr Key kTop { "MainTop", 1000 };
    constexpr Key kWidth { "MainWidth", 10500 };
    constexpr Key kHeight { "MainHeight", 6500 };

    int dpi(const QWidget &window)
    {
        return window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    }

    // The stored value in pixels; `fallback` when none is stored.
    int readPixels(const QWidget &window, const Key &key, int fallback)
    {
        const QString text = registry::RegistryStore::value(QString::fromLatin1(key.name), {});
        bool ok = false;
        const double twips = text.trimmed().toFloat(&ok);
        if (!ok)
            return fallback;
        return qRound(twips * dpi(window) / kTwipsPerInch);
    }

    int defaultPixels(const QWidget &window, const Key &key)
    {
        return qRound(key.defaultTwips * dpi(window) / kTwipsPerInch);
    }

    bool writePixels(const QWidget &window, const Key &key, int pixels)
    {
        const float twips = float(pixels * kTwipsPerInch / dpi(window));
        return registry::RegistryStore::setValue(
            QString::fromLatin1(key.name), QString::number(twips));
    }

} // namespace

void WindowPlacement::restore(QWidget &window)
{
    // A first start takes the screen's room rather than a strip of it.
    const QSize room = core::ScreenFit::roomFor(window);
    const int width = readPixels(window, kWidth, room.width());
    const int height = readPixels(window, kHeight, room.height());
    window.resize(qMax(width, 100), qMax(height, 100));
    window.move(readPixels(window, kLeft, defaultPixels(window, kLeft)),
                readPixels(window, kTop, defaultPixels(window, kTop)));
    core::ScreenFit::fit(window);
}

bool WindowPlacement::save(const QWidget &window)
{
    if (window.isMinimized())
        return true;
    const QRect frame = window.frameGeometry();
    const QSize size = window.size();
    bool saved = writePixels(window, kLeft, frame.left());
    saved = writePixels(window, kTop, frame.top()) && saved;
    saved = writePixels(window, kWidth, size.width()) && saved;
    saved = writePixels(window, kHeight, size.height()) && saved;
    return saved;
}

} // namespace tiz::shell
