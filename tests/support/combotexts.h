#pragma once

#include <QComboBox>
#include <QStringList>

namespace tiz::test {

// The entries of a combo box as the user sees them, top to bottom.
inline QStringList comboTexts(const QComboBox &combo)
{
    QStringList result;
    for (int i = 0; i < combo.count(); ++i)
        result << combo.itemText(i);
    return result;
}

}  // namespace tiz::test
