#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace tiz::core {

// Enter in a record window's boxes stores nothing: it moves on to the next
// box, as Tab does, and on a focused button presses it, as Space does. Only
// the window's Save or OK button (pressed, or by its accelerator) stores.
// No button of the window is its default: a dialog would otherwise make its
// first button the default as it shows, and an Enter in any box press it.
//
// A window that has a default button of its own (the print options' Ok, the
// export's Stop while it runs) names it: Enter in a box presses that button
// and only that one, drawn as the default; while it is hidden Enter moves on.
class EnterMovesOn : public QObject
{
public:
    // Watches `window`'s Enter and its showing for as long as it lives.
    static void install(QWidget &window);
    // The same for a window whose Enter presses `defaultButton`.
    static void install(QWidget &window, QPushButton &defaultButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EnterMovesOn(QWidget &window, QPushButton *defaultButton);

    void leaveOnlyTheDefault();

    QWidget &m_window;
    QPointer<QPushButton> m_default;
};

}  // namespace tiz::core
