#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace tiz::db {
class Recordset;
}
namespace tiz::grid {
class FieldBinder;
}

namespace tiz::documents {

// What every document editor's header text boxes do as the user meets
// them: the colour of the box that has the focus, and the normal form a
// typed text takes when the box is left (a number column keeps a number).
class TextBoxConventions
{
public:
    // Light cyan while focused, white after.
    static void paintFocused(QWidget *control, bool focused);
    // The text a box of a column of `columnType` keeps when it is left: a
    // number column the number typed, or "0" (with a beep) when the text
    // holds none; other columns the text as a field keeps it.
    static QString leftText(const QString &text, int columnType);
    // A box the user typed into takes its left text; the binder then holds
    // it to commit. False when the box was not typed into or its column is
    // not in the row.
    static bool normalise(grid::FieldBinder &binder, const db::Recordset &rows, QLineEdit *box,
                          const QString &column);
};

}  // namespace tiz::documents
