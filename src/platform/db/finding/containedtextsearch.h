#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace tiz::db {

class Recordset;

// The first row (0-based) from `fromRow` on where `text` occurs,
// case-insensitively, in the text `cellText` (row, column) gives for one of
// the cells of `columns`; -1 when none. The cursor does not move. The texts
// are indexed on the first search and kept with the rowset's index of its
// values until rows or values change, so that search after search does not
// walk the rows; `cellText` must give the same text for the same value each
// time.
int findRowContaining(const Recordset &rows, const QList<int> &columns, const QString &text, int fromRow,
                      const std::function<QString(int, int)> &cellText);

}  // namespace tiz::db
