/*
 * Makes Tab in a plain or rich text box move to the next control and Ctrl+Tab type a tab: install
 * turns on the box's own tab-changes-focus, then filters the box's key presses for Ctrl+Tab.
 */
#include "core/windows/textboxtabs.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tiz::core {

void TextBoxTabs::install(QAbstractScrollArea *box)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setTabChangesFocus(true);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setTabChangesFocus(true);
    else
        return;
    box->installEventFilter(new TextBoxTabs(box));
}

bool TextBoxTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Tab || !(key->modifiers() & Qt::ControlModifier))
        return false;
    // Ctrl+Tab is swallowed even in a read-only box, so there it neither types nor moves focus.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(watched); plain && !plain->isReadOnly())
        plain->insertPlainText(QStringLiteral("\t"));
    else if (auto *rich = qobject_cast<QTextEdit *>(watched); rich && !rich->isReadOnly())
        rich->insertPlainText(QStringLiteral("\t"));
    return true;
}

}  // namespace tiz::core
