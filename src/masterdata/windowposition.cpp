/*
 * Stores a window's top-left corner in the registry in twips and converts to pixels with the
 * window's logical horizontal DPI for both axes. A missing or unreadable value falls back to the
 * default twips.
 */
#include "masterdata/windowposition.h"

#include "platform/registry/registrystore.h"

#include <QWidget>

namespace tiz::masterdata {

namespace {

constexpr double kTwipsPerInch = 1440.0;

int dpi(const QWidget &window)
{
    // A non-positive DPI falls back to 96.
    return window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
}

}  // namespace

WindowPosition::WindowPosition(QString leftKey, QString topKey, int defaultTwips)
    : m_leftKey(std::move(leftKey)), m_topKey(std::move(topKey)), m_defaultTwips(defaultTwips)
{
}

int WindowPosition::readPixels(const QWidget &window, const QString &key) const
{
    bool ok = false;
    double twips = registry::RegistryStore::value(key, {}).trimmed().toDouble(&ok);
    if (!ok)
        twips = m_defaultTwips;
    // Example: 2000 twips at 96 dpi give round(2000 × 96 / 1440) = 133 pixels.
    return qRound(twips * dpi(window) / kTwipsPerInch);
}

void WindowPosition::restore(QWidget &window) const
{
    window.move(readPixels(window, m_leftKey), readPixels(window, m_topKey));
}

bool WindowPosition::save(const QWidget &window) const
{
    if (window.isMinimized())
        return true;
    const auto twips = [&](int pixels) { return QString::number(qRound(pixels * kTwipsPerInch / dpi(window))); };
    const bool left = registry::RegistryStore::setValue(m_leftKey, twips(window.pos().x()));
    const bool top = registry::RegistryStore::setValue(m_topKey, twips(window.pos().y()));
    // Both values are written even when the first write fails.
    return left && top;
}

}  // namespace tiz::masterdata
