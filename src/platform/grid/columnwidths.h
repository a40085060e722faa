#pragma once

class QTableView;

namespace tiz::grid {

// How wide a column of a table must be to show its heading and its values
// whole at the table's fonts. The values measured are those of the rows on
// the first screen (at most kMeasuredRows from the top shown row): a list
// of many rows is not read through to size a column.
class ColumnWidths
{
public:
    static constexpr int kMeasuredRows = 60;
    // Of a longer value only this many characters are measured: no screen
    // shows more of one line, and shaping a memo of megabytes to learn so
    // takes the program a minute.
    static constexpr int kMeasuredCharacters = 4096;

    // The least width in pixels that shows `column`'s heading and values.
    static int needed(const QTableView &table, int column);
    // Widens `column` to what it needs; a wider column keeps its width.
    static void widen(QTableView &table, int column);
    // widen() for every shown column.
    static void widenAll(QTableView &table);
};

}  // namespace tiz::grid
