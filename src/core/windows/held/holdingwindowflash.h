#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tiz::core {

// Blinks the title of the window that holds the program, brought back by a
// key or a click on a window it holds: the user sees which window he must
// finish first, and why his key or click did nothing. The title is blanked
// on the display only; the window's own title never changes, so a title the
// program sets meanwhile is the one that comes back.
class HoldingWindowFlash : public QObject
{
public:
    // Starts the blinks of `window`, once they have ended for an earlier call.
    static void flash(QWidget &window);

private:
    explicit HoldingWindowFlash(QWidget &window);
    void step();
    void blank() const;
    void restore() const;

    QPointer<QWidget> m_window;
    int m_steps = 0;
};

}  // namespace tiz::core
