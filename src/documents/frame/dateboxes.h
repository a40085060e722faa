#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLineEdit;

namespace tiz::documents {

class DocumentEditor;

// Where the date picker opens: under the box at its left edge, moved left
// to end at the editor's right edge when it would pass it, and above the
// box when it would pass the editor's bottom. Screen coordinates.
QPoint datePickerPosition(const QRect &editor, const QRect &box, const QSize &picker);
// True for the keys whose Windows key code is above 40: every printable key
// and the keys past the arrows (Insert, Delete, function keys ...); not
// blank, arrows, paging, editing and modifier keys.
bool keyOpensDatePicker(int qtKey);

// The header's date boxes (Date, DateRequired, DateShip): their buttons, a
// double-click and, on the Date box, a typed key open the date picker; the
// chosen date goes into the document.
class DateBoxes : public QObject
{
    Q_OBJECT
public:
    explicit DateBoxes(DocumentEditor &editor);

    // Opens the picker for txtFields(index).
    void pick(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
