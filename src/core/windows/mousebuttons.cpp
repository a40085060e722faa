/*
 * Asks Qt which buttons are held now, mapping 1, 2 and 3 to the left, right and middle buttons.
 */
#include "core/windows/mousebuttons.h"

#include <QGuiApplication>

namespace Module1 {

bool IsMouseButtonDown(int button)
{
    Qt::MouseButton wanted = Qt::NoButton;
    switch (button) {
    case 1: wanted = Qt::LeftButton; break;
    case 2: wanted = Qt::RightButton; break;
    case 3: wanted = Qt::MiddleButton; break;
    default: return false;
    }
    return QGuiApplication::mouseButtons().testFlag(wanted);
}

}  // namespace Module1
