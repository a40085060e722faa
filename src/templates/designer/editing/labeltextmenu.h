#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tiz::templates {

class DesignerEditing;

// The ordinary text-editing menu of a label's box, which a right click
// inside the box pops up: Cut, Copy, Paste, Delete and Select All. The box
// selects its whole text or nothing, so Cut, Copy and Delete act after
// Select All; Paste puts the clipboard's text in place of the selection or
// at the caret. `edited` runs after every command with the label's id, so
// the window can show the caret and a refusal.
class LabelTextMenu : public QObject
{
    Q_OBJECT
public:
    LabelTextMenu(DesignerEditing &editing, QWidget *parent, std::function<void(int)> edited);

    // Pops the menu up for the label at a screen point, its entries enabled
    // by the label's text, its selection and the clipboard.
    void popUp(int labelId, const QPoint &at);
    QMenu *menu() const { return m_menu; }

private:
    void cut();
    void copy();
    void paste();
    void erase();
    void selectAll();

    DesignerEditing &m_editing;
    std::function<void(int)> m_edited;
    QMenu *m_menu = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_selectAll = nullptr;
    int m_label = -1;
};

}  // namespace tiz::templates
