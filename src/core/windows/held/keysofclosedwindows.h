#pragma once

#include <QObject>

namespace tiz::core {

// A key the user typed at a window in front, which the program closed
// before it handled the key (a picker closed by the Escape typed just
// before a scan, on a busy machine), goes to the window in front now: the
// one that took the closed window's place, where the rest of what he typed
// lands. Left to itself, Qt hands it to the closed window, unseen, and a
// scanner's burst is split.
class KeysOfClosedWindows : public QObject
{
public:
    // Installs the one filter of the application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

}  // namespace tiz::core
