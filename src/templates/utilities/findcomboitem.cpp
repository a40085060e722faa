/*
 * Finds a combo box entry by text, ignoring surrounding blanks and letter case.
 */
#include "templates/utilities/findcomboitem.h"

#include <QComboBox>

namespace tiz::modFunctions {

int FindComboItem(const QComboBox &list, const QString &text)
{
    // The wanted text is normalized once and each entry is normalized the same way, so " cm "
    // matches "CM".
    const QString wanted = text.trimmed().toUpper();
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).trimmed().toUpper() == wanted)
            return i;
    return -1;
}

}  // namespace tiz::modFunctions
