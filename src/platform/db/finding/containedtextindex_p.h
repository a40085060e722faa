#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tiz::db {

// The rows of a rowset by the pieces of text their cells hold, so that a
// search for a text that a cell contains looks only at the rows holding its
// rarest piece of four characters, not at every row. Made on the first
// search of a set of columns; forgotten with the values' index whenever
// rows or values change. Its cost: the upper-cased texts of the searched
// cells and one entry per distinct piece of each row.
class ContainedTextIndex
{
public:
    // The text of a cell as the search compares it (row, column).
    using CellText = std::function<QString(int, int)>;

    // The first row from `from` on where the upper-cased `text` occurs in
    // the upper-cased text of one of the `columns`; -1 when none.
    int find(int rowCount, const QList<int> &columns, const QString &text, int from,
             const CellText &cellText);
    void clear();

private:
    void build(int rowCount, const QList<int> &columns, const CellText &cellText);
    bool rowContains(int row, const QString &wanted) const;

    bool m_built = false;
    QList<int> m_columns;
    // Per row: its cells' upper-cased texts, each followed by a NUL.
    std::vector<QString> m_texts;
    std::unordered_map<quint64, std::vector<int>> m_rowsByPiece;
};

}  // namespace tiz::db
