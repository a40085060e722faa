/*
 * Places a control beside another, converting the gap from twips to pixels, and selects a list row
 * by the key held in its item data.
 */
#include "core/windows/placement/controlplacement.h"

#include "core/values/fieldvalues.h"

#include <QListWidget>
#include <cmath>

namespace modFunctions {

void PlaceRightOf(const QWidget *anchor, QWidget *control, int gap)
{
    // Twips to the control's pixels (1440 twips an inch).
    const int gapPixels = int(std::lround(gap * control->logicalDpiX() / 1440.0));
    control->move(anchor->x() + anchor->width() + gapPixels, anchor->y());
}

int SelectListItem(QListWidget *list, const tiz::Value &key)
{
    const double wanted = Module1::IsNumeric(key) ? Module1::NumOrZero(key) : 0;
    for (int row = 0; row < list->count(); ++row) {
        // The item data is compared as a double with ==, so key 3 matches data 3 or 3.0 but not
        // 3.01.
        if (list->item(row)->data(Qt::UserRole).toDouble() == wanted) {
            list->setCurrentRow(row);
            return row;
        }
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
    return 0;
}

}  // namespace modFunctions
