#pragma once

#include <QObject>

class QWidget;

namespace tiz::core {

// Enter in a record window's boxes stores nothing: it moves on to the next
// box, as Tab does, and on a focused button presses it, as Space does. Only
// the window's Save or OK button (pressed, or by its accelerator) stores.
// No button of the window is its default: a dialog would otherwise make its
// first button the default as it shows, and an Enter in any box press it.
class EnterMovesOn : public QObject
{
public:
    // Watches `window`'s Enter and its showing for as long as it lives.
    static void install(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterMovesOn(QWidget &window);

    QWidget &m_window;
};

}  // namespace tiz::core
