#pragma once

#include <QString>

namespace tiz::db {
class Recordset;
}

namespace tiz::lists {

// The commands every list and picker runs the same way on its rows.
namespace RowCommands {

    // Find: from the row after the current one (the first after the end)
    // to the last, the first row where `search` occurs, case-insensitively,
    // in a field other than the first (numbers in their "0.00" form) becomes
    // current. False when none does: the row current before stays current.
    bool findForward(db::Recordset &rows, const QString &search);

    // The row whose `column` holds `value`, searched from the current row
    // (the first when none is current) to the end; false when none.
    bool findValue(db::Recordset &rows, const QString &column, const QString &value);
    bool findKey(db::Recordset &rows, const QString &column, double key);

    // Paging: First and Last when there are rows; Next and Previous beep
    // and stay on the last or first row when they pass the end.
    void first(db::Recordset &rows);
    void last(db::Recordset &rows);
    void next(db::Recordset &rows);
    void previous(db::Recordset &rows);

} // namespace RowCommands

} // namespace tiz::lists
