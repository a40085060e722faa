/*
 * Moves a combo box's selection to and from row keys kept as item data, and restores a saved group
 * choice. The Value overload replaces a non-numeric key with 0 and calls the integer one, which
 * scans entries from the top. RestoreGroupFilter reads three settings from the main settings file
 * through modINI.
 */
#include "core/fillers/comboselection.h"

#include "core/fillers/combofillers.h"
#include "core/values/fieldvalues.h"
#include "core/settings/modini.h"

#include <QComboBox>
#include <QLineEdit>

namespace Module1 {

int SelectComboItem(QComboBox *combo, tiz::Value &key)
{
    if (!IsNumeric(key))
        key = tiz::Value(0);
    return SelectComboItem(combo, std::int32_t(NumOrZero(key)));
}

int SelectComboItem(QComboBox *combo, std::int32_t key)
{
    for (int i = 0; i < combo->count(); ++i) {
        // Missing item data reads as 0 with toInt, so key 0 stops at the first entry without data.
        if (combo->itemData(i).toInt() != key)
            continue;
        combo->setCurrentIndex(i);
        if (combo->itemText(i) == kAddNew && combo->isEditable())
            combo->setEditText(QString());
        return i;
    }
    combo->setCurrentIndex(-1);
    return -1;
}

std::int32_t SelectedItemData(QComboBox *combo)
{
    const int index = combo->currentIndex();
    if (index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}

void RestoreGroupFilter(const QString &section, QComboBox *combo)
{
    const QString settings = modINI::MainSettingsPath();
    const double checked = ValOrZero(tiz::Value(modINI::GetProfileValue(settings, section, QStringLiteral("chkGroup"), QStringLiteral("0"))));
    const QString group = modINI::GetProfileValue(settings, section, QStringLiteral("txtGroup"), QString());
    const QString comparison = modINI::GetProfileValue(settings, section, QStringLiteral("cmbGroup"), QString());
    // Entry 0 is set first so that every early return leaves it selected. For example, a saved "
    // East " selects an entry "East", because both sides are trimmed.
    combo->setCurrentIndex(0);
    if (checked != 1 || comparison != QLatin1String("=") || group.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() == group.trimmed()) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace Module1
