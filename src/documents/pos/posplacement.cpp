#include "documents/pos/posplacement.h"

#include "core/windows/placement/screenfit.h"
#include "platform/registry/registrystore.h"

#include <QWidget>

namespace tiz::documents {

int PosPlacement::toPixels(const QWidget &window, double twips)
{
    const int dpi = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    return qRound(twips * dpi / 1440.0);
}

double PosPlacement::toTwips(const QWidget &window, int pixels)
{
    const int dpi = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    return pixels * 1440.0 / dpi;
}

double PosPlacement::twips(const QString &windowKey, const char *name, double fallback)
{
    bool ok = false;
    const double value = registry::RegistryStore::value(windowKey + QLatin1String(name), {}).trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

void PosPlacement::store(const QString &windowKey, const char *name, double twips)
{
    registry::RegistryStore::setValue(windowKey + QLatin1String(name), QString::number(qRound(twips)));
}

void PosPlacement::restoreTopLeft(QWidget &window, const QString &windowKey, int topOffset, int leftOffset)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const double top = twips(windowKey, "Top", (owner ? toTwips(window, owner->y()) : 0) + topOffset);
    const double left = twips(windowKey, "Left", (owner ? toTwips(window, owner->x()) : 0) + leftOffset);
    window.move(toPixels(window, left), toPixels(window, top));
    core::ScreenFit::fit(window);
}

void PosPlacement::storeTopLeft(const QWidget &window, const QString &windowKey)
{
    if (window.isMinimized())
        return;
    store(windowKey, "Top", toTwips(window, window.y()));
    store(windowKey, "Left", toTwips(window, window.x()));
}

}  // namespace tiz::documents
