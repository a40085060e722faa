/*
 * Stores a list's sort and criteria choices in its section of the main settings file and drives
 * the Filter dialog that reads or changes the criteria. Sort changes are written through a
 * ListState on the settings path. The dialog's pbFilterIni flag tells readStored that the dialog
 * already holds the criteria to use: runFilter sets it before a reload that should take the chosen
 * criteria and clears it after painting. openDroppingBadCriteria tries the open once more without
 * criteria when the first try fails.
 */
#include "lists/frame/listcriteria.h"

#include "core/connection/database.h"
#include "core/settings/modini.h"
#include "lists/engine/liststate.h"
#include "lists/filter/filter.h"
#include "lists/frame/listframe.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QComboBox>

namespace tiz::lists::ListCriteria {

bool storeHeadClick(const QString &listName, const db::Recordset *rows, int column)
{
    // A null recordset or a column outside 0..fieldCount()-1 stores nothing and asks for no
    // reload.
    if (!rows || column < 0 || column >= rows->fieldCount())
        return false;
    ListState state(modINI::MainSettingsPath(), listName);
    QString error;
    if (!state.headClick(column, rows->column(column).name, &error)) {
        showListError(error);
        return false;
    }
    return true;
}

bool storeDescending(const QString &listName, bool descending)
{
    ListState state(modINI::MainSettingsPath(), listName);
    QString error;
    if (!state.setDescending(descending, &error)) {
        showListError(error);
        return false;
    }
    return true;
}

bool readStored(Filter &dialog, const QString &section, SqlCondition &criteria)
{
    // The dialog's criteria stand as they are; `criteria` is left untouched.
    if (dialog.pbFilterIni)
        return true;
    dialog.pbCurrent_Form = section;
    // Both Form_Load and cmdOK_Click on the section must succeed before pbCondition is taken.
    if (!dialog.Form_Load() || !dialog.cmdOK_Click())
        return false;
    criteria = dialog.pbCondition;
    return true;
}

bool ask(Filter &dialog, const QString &section, SqlCondition &criteria)
{
    dialog.pbCurrent_Form = section;
    // A cancelled dialog or criteria equal to the current ones return false, so the caller skips
    // the reload.
    if (!dialog.showModal() || dialog.pbCondition == criteria)
        return false;
    criteria = dialog.pbCondition;
    // Cleared here; runFilter sets it again only for a reload that takes the chosen criteria.
    dialog.pbFilterIni = false;
    return true;
}

bool openDroppingBadCriteria(db::Connection &db, SqlCondition &criteria,
    const std::function<bool()> &open, const std::function<void()> &criteriaDropped)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db.clearErrors();
    if (open())
        return true;
    QApplication::restoreOverrideCursor();
    Module1::ShowConnectionErrors(db);
    // With no criteria there is nothing to drop, so the first failure is final.
    if (criteria.isEmpty())
        return false;
    // Criteria are cleared before criteriaDropped so the window shows the list unfiltered, and the
    // first try's errors are cleared so only the second try's are shown.
    criteria = {};
    criteriaDropped();
    db.clearErrors();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (open())
        return true;
    QApplication::restoreOverrideCursor();
    Module1::ShowConnectionErrors(db);
    return false;
}

void runFilter(Filter &dialog, const QString &section, SqlCondition &criteria, Reload how,
    const std::function<void()> &reload, const std::function<void()> &paint)
{
    if (ask(dialog, section, criteria)) {
        if (how == Reload::TakingChosen)
            dialog.pbFilterIni = true;
        reload();
    }
    paint();
    // Cleared after painting whether or not a reload ran, so a later readStored reads the settings
    // again.
    dialog.pbFilterIni = false;
}

bool storeGroupChoice(const QString &section, const QComboBox &group)
{
    const QString path = modINI::MainSettingsPath();
    // Index 0, or -1 with nothing chosen, means all groups: chkGroup "0" with empty txtGroup and
    // cmbGroup; any other index stores "1", the shown text and "=".
    const bool all = group.currentIndex() <= 0;
    QString error;
    // The && chain stops at the first write that fails, leaving later keys as they were, and
    // `error` holds that failure's text.
    const bool stored = modINI::PutProfileValue(path, section, QStringLiteral("chkGroup"),
                            all ? QStringLiteral("0") : QStringLiteral("1"), &error)
        && modINI::PutProfileValue(path, section, QStringLiteral("txtGroup"),
            all ? QString() : group.currentText(), &error)
        && modINI::PutProfileValue(
            path, section, QStringLiteral("cmbGroup"), all ? QString() : QStringLiteral("="), &error);
    if (!stored)
        showListError(error);
    return stored;
}

} // namespace tiz::lists::ListCriteria
