#pragma once

#include <QtGlobal>

namespace tiz::sheetimport {

// What a workbook's answer costs the program that keeps it, as its heap
// holds it: its rows, cells, unreadable-cell notes and names, and each
// distinct text once (cells that share a text hold it once). The reading program counts it while it writes
// the answer and this program again while it reads it, each refusing the
// workbook once the count passes the bound.
class SheetFootprint
{
public:
    explicit SheetFootprint(qint64 boundBytes) : m_bound(boundBytes) {}

    // Each is false once the count passes the bound.
    bool takeRows(quint64 count);
    bool takeCells(quint64 count);
    bool takeUnreadable(quint64 count);
    bool takeNames(quint64 count);
    bool takeSheets(quint64 count);
    bool takeText(qint64 length);

    qint64 bound() const { return m_bound; }

    // What `cells` filled cells cost to keep at most beside their texts'
    // letters: each in a row of its own, with a text of its own.
    static quint64 cellsRoom(quint64 cells);

private:
    bool take(quint64 count, quint64 each);

    qint64 m_bound;
    quint64 m_bytes = 0;
};

}  // namespace tiz::sheetimport
