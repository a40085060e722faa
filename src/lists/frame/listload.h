#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace tiz::db {
class Connection;
class Recordset;
} // namespace tiz::db

namespace tiz::lists {

class ListFrame;

// The steps every list window's load takes around its own: the checks it
// starts with, and the read of the rows under a wait cursor.
namespace ListLoad {

    // The connection a load reads through, once the window knows the kind
    // (`modeFound`) and the connection is open; null (and why, shown) else.
    db::Connection *checkedConnection(const ListFrame &frame, bool modeFound, const QString &kind);

    // The picker's load after its checks: criteria, sort, rows, columns.
    struct PickerSteps
    {
        std::function<bool()> readCriteria;
        // Paints the criteria and reads the sort.
        std::function<void()> afterCriteria;
        std::function<bool()> openRows;
        // Binds the rows and lays out their columns.
        std::function<void()> showRows;
    };
    // Runs the steps under a wait cursor; false when the criteria or the
    // rows could not be read (the connection's errors shown).
    bool runPickerSteps(db::Connection &db, const PickerSteps &steps);

    // The docked list's last step: the window's font, the rows bound to the
    // grid, their columns and position (`showRows`), the grid laid out
    // before it is drawn, and the wait cursor gone.
    void showDockedRows(ListFrame &frame, db::Recordset *rows, const std::function<void()> &showRows);

    // The current row of `rows` (open, on a record) and its key, the first
    // column; -1 without a row.
    bool hasRow(const db::Recordset *rows);
    std::int32_t currentKey(const db::Recordset *rows);

} // namespace ListLoad

} // namespace tiz::lists
