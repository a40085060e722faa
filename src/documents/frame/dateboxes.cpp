#include "documents/frame/dateboxes.h"

#include "controls/calendar.h"
#include "documents/frame/documenteditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tiz::documents {

namespace {

    constexpr int kDate = 3;

    // The date boxes and their picker buttons.
    struct DateBox
    {
        int index;
        QPushButton *DocumentEditor::*button;
    };
    const DateBox kDateBoxes[] = { { kDate, &DocumentEditor::Command1 },
                                   { 32, &DocumentEditor::Command2 },
                                   { 33, &DocumentEditor::Command3 } };

}  // namespace

QPoint datePickerPosition(const QRect &editor, const QRect &box, const QSize &picker)
{
    int x = box.left();
    if (box.left() - editor.left() + picker.width() > editor.width())
        x = editor.left() + editor.width() - picker.width();
    const int below = box.top() + box.height();
    int y = below;
    if (below - editor.top() + picker.height() > editor.height())
        y = box.top() - picker.height();
    return { x, y };
}

bool keyOpensDatePicker(int qtKey)
{
    // Printable keys: letters and digits keep their codes, punctuation has
    // codes from 186 on; the blank is 32.
    if (qtKey > Qt::Key_Space && qtKey <= 0xFF)
        return true;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return true;
    switch (qtKey) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Help:
    case Qt::Key_Print:
    case Qt::Key_Select:
    case Qt::Key_Execute:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Meta:
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

DateBoxes::DateBoxes(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    for (const DateBox &box : kDateBoxes) {
        const int index = box.index;
        connect(editor.*box.button, &QPushButton::clicked, this, [this, index] { pick(index); });
        editor.txtFields[index]->installEventFilter(this);
    }
}

bool DateBoxes::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const int index = box ? m_editor.txtFields.key(box, -1) : -1;
    if (index < 0)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        pick(index);
        return true;
    }
    // A key typed into the Date box opens the picker instead of typing.
    if (event->type() == QEvent::KeyPress && index == kDate
        && keyOpensDatePicker(static_cast<QKeyEvent *>(event)->key())) {
        pick(index);
        return true;
    }
    return false;
}

void DateBoxes::pick(int index)
{
    DocumentEditor &e = m_editor;
    QLineEdit *box = e.txtFields[index];
    Calendar picker(&e);
    picker.setTekDate(tiz::Value(box->text()));
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    picker.adjustSize();
    picker.move(datePickerPosition(e.frameGeometry(), boxRect, picker.frameGeometry().size()));
    if (!picker.showModal())
        return;
    // The bound box shows what the row now holds.
    e.setHeader(e.headerColumnOfBox(index), tiz::Value(picker.TekDate()));
    if (e.mbTrackChanges)
        e.SetChanged(true);
}

}  // namespace tiz::documents
