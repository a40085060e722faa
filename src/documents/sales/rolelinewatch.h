#pragma once

#include <QObject>

namespace tiz::db {
class Recordset;
}

namespace tiz::grid {
class RecordsetModel;
}

namespace tiz::documents {

// The row of a document's first line of one role (schema::LineRole), kept
// known as the lines change, so that asking for it after every change of a
// line costs no walk over all of them: a paste of thousands of lines asks
// once per value it writes. The lines' model tells every change of their
// rows, whatever made it (a line typed, pasted, inserted, deleted or moved,
// the lines read again, a save's rollback); a row inserted or changed is
// looked at alone, a row removed before the known one moves it up, and only
// when the known line itself goes or loses its role are the lines walked
// again, at the next question.
class RoleLineWatch : public QObject
{
    Q_OBJECT
public:
    // Without a model every question walks the lines.
    RoleLineWatch(const db::Recordset &lines, grid::RecordsetModel *model, int role, QObject *parent = nullptr);

    // The first line of the role; -1 when no line has it (or the lines
    // have no role column, or are not open).
    int row() const;

private:
    int roleColumn() const;
    bool hasRole(int row, int column) const;
    int firstRow() const;
    void forget() { m_known = false; }
    void inserted(int first, int last);
    void removed(int first, int last);
    void changed(int top, int bottom, int left, int right);

    const db::Recordset &m_lines;
    const int m_role;
    const bool m_followed;   // a model tells the changes
    mutable bool m_known = false;
    mutable int m_row = -1;
    mutable int m_column = -1; // the role column when m_known
};

}  // namespace tiz::documents
