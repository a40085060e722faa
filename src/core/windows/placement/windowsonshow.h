#pragma once

#include <QObject>
#include <QPointer>
#include <QDeadlineTimer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

namespace tiz::core {

// Sees every top-level window of the application as it is shown: it is
// fitted to its screen (ScreenFit) and its controls get their accessible
// names (AccessibleNames). Windows still to come need nothing of their own.
// A window is shown before the window manager has framed it, so its frame
// is guessed then; the platform may report it on the screen before it
// reports its frame, and moves asked for before the frame came may land
// after it. So for a short while after it shows a window is fitted again
// whenever it moves, resizes or is activated, and a few times a second
// besides (no event tells when a frame arrives); a window that took the
// screen's room with a guessed frame takes the room its real frame leaves.
// The window is the user's as soon as he moves or resizes it: under X11
// the title bar and the borders are the window manager's, so the program
// learns of a drag only as a geometry the fit did not ask for, and from
// then on the window is never fitted again.
class WindowsOnShow : public QObject
{
    Q_OBJECT
public:
    static void install();

    // Whether `window` is still fitted as it settles on its screen.
    static bool isSettling(const QWidget &window);
    // Whether `window`, still settling, is framed on the screen where the
    // fit last put it: the window manager has answered the fit, and a user
    // who takes the window now takes it where it shows.
    static bool standsWhereFitted(const QWidget &window);
    // How long a window shown from now on settles at most (a test acting as
    // slowly as a busy machine does keeps its windows settling).
    static void setSettlingTime(std::chrono::milliseconds time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowsOnShow(QObject *parent);
    struct Settling;
    void watchWhileSettling(QWidget &window);
    void forget(const QWidget &window);
    Settling *settlingOf(const QWidget &window);
    void askedByTheProgram(QWidget &window);
    static void noteRequest(QWidget &window, Settling &settling);
    static bool takenByTheUser(const QWidget &window, const Settling &settling);
    void fitIfSettling(QWidget &window);
    void fitSettlingWindows();

    struct Settling
    {
        QPointer<QWidget> window;
        QDeadlineTimer until;
        // The size the program wants for the window (what the window
        // manager reports before it has framed the window may be a size
        // the window had on the way, such as the one it was created with),
        // and the orientations in which it takes the screen's room.
        QSize size;
        Qt::Orientations takesRoom;
        // The client areas the program asked for since the window was on
        // the screen, and the frame corners and sizes it asked for before:
        // a report of one of them is the window manager's answer; of
        // another, the user's doing.
        std::vector<QRect> asked;
        std::vector<QRect> askedFrames;
        // Where the fit wants the window once it is framed on the screen.
        std::optional<QRect> target;
    };
    // Shown windows still settling onto the screen.
    std::vector<Settling> m_settling;
    QTimer m_poll;
    std::chrono::milliseconds m_settlingTime;
    // The window being fitted now, whose own moves are the fit's.
    QWidget *m_fitting = nullptr;
};

}  // namespace tiz::core
