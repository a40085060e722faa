/*
 * Restores and saves the main window's position and size through the registry store, which holds
 * them in twips. When reading, twips are converted to pixels at the window's logical horizontal
 * DPI, and writing converts back the same way. Both directions use that one DPI for vertical
 * values as well as horizontal ones.
 */
#include "shell/windowplacement.h"

#include "core/windows/placement/screenfit.h"
#include "platform/registry/registrystore.h"

#include <QRect>
#include <QWidget>

namespace tiz::shell {

namespace {

    // At 96 DPI, one pixel is 15 twips. The default left of 1000 twips becomes 1000 × 96 / 1440 =
    // 66.67, which rounds to 67 pixels.
    constexpr double kTwipsPerInch = 1440.0;

    struct PlacementKey
    {
        const char *name;
        double defaultTwips;
    };

    constexpr PlacementKey kMainLeftKey { "MainLeft", 1000 };
    constexpr PlacementKey kMainTopKey { "MainTop", 1000 };
    constexpr PlacementKey kMainWidthKey { "MainWidth", 10500 };
    constexpr PlacementKey kMainHeightKey { "MainHeight", 6500 };

    int dpi(const QWidget &window)
    {
        // A DPI of zero or less falls back to 96.
        return window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    }

    // The stored value in pixels; `fallback` when none is stored.
    int readPixels(const QWidget &window, const PlacementKey &key, int fallback)
    {
        const QString text = registry::RegistryStore::value(QString::fromLatin1(key.name), {});
        bool ok = false;
        const double twips = text.trimmed().toFloat(&ok);
        // A missing value, empty text or unparsable text gives the fallback.
        if (!ok)
            return fallback;
        return qRound(twips * dpi(window) / kTwipsPerInch);
    }

    int defaultPixels(const QWidget &window, const PlacementKey &key)
    {
        return qRound(key.defaultTwips * dpi(window) / kTwipsPerInch);
    }

    bool writePixels(const QWidget &window, const PlacementKey &key, int pixels)
    {
        // For example, 700 pixels at 96 DPI is stored as 700 × 1440 / 96 = 10500.
        const float twips = float(pixels * kTwipsPerInch / dpi(window));
        return registry::RegistryStore::setValue(
            QString::fromLatin1(key.name), QString::number(twips));
    }

} // namespace

void WindowPlacement::restore(QWidget &window)
{
    // A first start takes the screen's room rather than a strip of it.
    const QSize room = core::ScreenFit::roomFor(window);
    // Width and height fall back to the screen's room, so the width and height defaultTwips are
    // not used here.
    const int width = readPixels(window, kMainWidthKey, room.width());
    const int height = readPixels(window, kMainHeightKey, room.height());
    // The size is kept at 100 pixels or more in each direction, whatever was stored.
    window.resize(qMax(width, 100), qMax(height, 100));
    window.move(readPixels(window, kMainLeftKey, defaultPixels(window, kMainLeftKey)),
                readPixels(window, kMainTopKey, defaultPixels(window, kMainTopKey)));
    // The window is fitted to its screen after sizing and moving, so stored values from another
    // screen layout are corrected.
    core::ScreenFit::fit(window);
}

bool WindowPlacement::save(const QWidget &window)
{
    // A minimised window reports success without writing, so the last saved values stay.
    if (window.isMinimized())
        return true;
    // The position is taken from the frame, which includes the title bar, while the size is taken
    // from the client area.
    const QRect frame = window.frameGeometry();
    const QSize size = window.size();
    bool saved = writePixels(window, kMainLeftKey, frame.left());
    // Each key is written even after an earlier failure. The result is true only when all four
    // writes succeed.
    saved = writePixels(window, kMainTopKey, frame.top()) && saved;
    saved = writePixels(window, kMainWidthKey, size.width()) && saved;
    saved = writePixels(window, kMainHeightKey, size.height()) && saved;
    return saved;
}

} // namespace tiz::shell
