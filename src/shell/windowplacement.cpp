#include "shell/windowplacement.h"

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

    int readPixels(const QWidget &window, const Key &key)
    {
        const QString text = registry::RegistryStore::value(QString::fromLatin1(key.name), {});
        bool ok = false;
        double twips = text.trimmed().toFloat(&ok);
        if (!ok)
            twips = key.defaultTwips;
        return qRound(twips * dpi(window) / kTwipsPerInch);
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
    const int width = readPixels(window, kWidth);
    const int height = readPixels(window, kHeight);
    window.resize(qMax(width, 100), qMax(height, 100));
    window.move(readPixels(window, kLeft), readPixels(window, kTop));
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
