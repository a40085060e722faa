#pragma once

#include "lists/filter/sqlcondition.h"

#include <QString>
#include <functional>

class Filter;
class QComboBox;

namespace tiz::db {
class Connection;
class Recordset;
} // namespace tiz::db

namespace tiz::lists {

// The sort and criteria commands the list windows share: they store the
// list's state (its section of the settings) and say whether the window
// must read its rows again; failures are shown.
namespace ListCriteria {

    // A header click sorts by the clicked column (or turns the direction
    // round). False when nothing changed (no such column, not stored).
    bool storeHeadClick(const QString &listName, const db::Recordset *rows, int column);
    // The Sorting entry: checked is descending. False when not stored.
    bool storeDescending(const QString &listName, bool descending);

    // The criteria stored for `section`, unless the filter dialog already
    // holds them (pbFilterIni); false when they could not be read.
    bool readStored(Filter &dialog, const QString &section, SqlCondition &criteria);
    // Filter: the dialog on `section`; true when the user changed the
    // criteria (then in `criteria`).
    bool ask(Filter &dialog, const QString &section, SqlCondition &criteria);

    // The Filter command: asks (see ask), loads the list again through
    // `reload` when the criteria changed, then shows them (`paint`). With
    // `takeChosen` that load takes the criteria just chosen as they are.
    enum class Reload { ReadingStored, TakingChosen };
    void runFilter(Filter &dialog, const QString &section, SqlCondition &criteria, Reload how,
        const std::function<void()> &reload, const std::function<void()> &paint);

    // The group combo's choice as the list's group criterion (all groups:
    // none). False (shown) when it could not be stored.
    bool storeGroupChoice(const QString &section, const QComboBox &group);

    // Opens the rows with a wait cursor. Criteria the query cannot apply
    // (a column it lacks) would keep the list from ever opening, and so
    // from being changed: after one failure the rows are opened without
    // them (`criteriaDropped` lets the window show that). Errors are shown;
    // on success the wait cursor stays for the caller to lay out the rows.
    bool openDroppingBadCriteria(db::Connection &db, SqlCondition &criteria,
        const std::function<bool()> &open, const std::function<void()> &criteriaDropped);

} // namespace ListCriteria

} // namespace tiz::lists
