/*
 * Right-click text menu for a label's box, built once and reused for whichever label it pops up
 * over. popUp records the label id and enables the entries from the editing state. Each command
 * then works through DesignerEditing on that remembered id and calls the edited callback after it
 * changes the text or the selection.
 */
#include "templates/designer/editing/labeltextmenu.h"

#include "templates/designer/designerdocument.h"
#include "templates/designer/editing/designerediting.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace tiz::templates {

LabelTextMenu::LabelTextMenu(DesignerEditing &editing, QWidget *parent, std::function<void(int)> edited)
    : QObject(parent), m_editing(editing), m_edited(std::move(edited)), m_menu(new QMenu(parent))
{
    m_menu->setObjectName(QStringLiteral("mnuTextBox"));
    // Adds one entry wired to a member command and names it; each action is kept so that popUp can
    // enable it.
    const auto entry = [this](const QString &caption, const char *name, void (LabelTextMenu::*command)()) {
        QAction *action = m_menu->addAction(caption, this, command);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_cut = entry(QStringLiteral("Cu&t"), "mnuTextCut", &LabelTextMenu::cut);
    m_copy = entry(QStringLiteral("&Copy"), "mnuTextCopy", &LabelTextMenu::copy);
    m_paste = entry(QStringLiteral("&Paste"), "mnuTextPaste", &LabelTextMenu::paste);
    m_delete = entry(QStringLiteral("&Delete"), "mnuTextDelete", &LabelTextMenu::erase);
    m_menu->addSeparator();
    m_selectAll = entry(QStringLiteral("Select &All"), "mnuTextSelectAll", &LabelTextMenu::selectAll);
}

void LabelTextMenu::popUp(int labelId, const QPoint &at)
{
    // The actions carry no id, so the commands read the label from here.
    m_label = labelId;
    const bool selected = !m_editing.labelSelectedText(labelId).isEmpty();
    // The element must hold a LabelElement; std::get throws for any other content.
    const auto &element = m_editing.document().element(labelId).element;
    const bool hasText = !std::get<LabelElement>(element.content).text.isEmpty();
    m_cut->setEnabled(selected);
    m_copy->setEnabled(selected);
    m_delete->setEnabled(selected);
    m_paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    m_selectAll->setEnabled(hasText);
    m_menu->popup(at);
}

void LabelTextMenu::cut()
{
    // Copy runs first so the clipboard holds the text before erase removes it; erase then calls
    // the edited callback.
    copy();
    erase();
}

void LabelTextMenu::copy()
{
    const QString selected = m_editing.labelSelectedText(m_label);
    // An empty selection leaves the clipboard as it was.
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
}

void LabelTextMenu::paste()
{
    m_editing.labelReplaceSelection(m_label, QGuiApplication::clipboard()->text());
    m_edited(m_label);
}

void LabelTextMenu::erase()
{
    // Nothing is removed unless the whole text is selected, which is the only selection the box
    // makes.
    if (!m_editing.labelAllSelected(m_label))
        return;
    m_editing.labelReplaceSelection(m_label, QString());
    m_edited(m_label);
}

void LabelTextMenu::selectAll()
{
    m_editing.labelSelectAll(m_label);
    m_edited(m_label);
}

}  // namespace tiz::templates
