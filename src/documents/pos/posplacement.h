#pragma once

#include <QString>

class QWidget;

namespace tiz::documents {

// Window positions in the registry, in twips under the window key
// ("TotalPOS", "EnterForm", "POS") followed by the value name.
class PosPlacement
{
public:
    static int toPixels(const QWidget &window, double twips);
    static double toTwips(const QWidget &window, int pixels);
    // The stored value, or `fallback` when none or not a number.
    static double twips(const QString &windowKey, const char *name, double fallback);
    static void store(const QString &windowKey, const char *name, double twips);
    // Top and Left of a small window; defaults are offsets from the owner.
    static void restoreTopLeft(QWidget &window, const QString &windowKey, int topOffset, int leftOffset);
    static void storeTopLeft(const QWidget &window, const QString &windowKey);
};

}  // namespace tiz::documents
