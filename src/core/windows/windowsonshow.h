#pragma once

#include <QObject>
#include <QPointer>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace tiz::core {

// Sees every top-level window of the application as it is shown: it is
// fitted to its screen (ScreenFit) and its controls get their accessible
// names (AccessibleNames). Windows still to come need nothing of their own.
// A window is shown before the window manager has framed it, so its frame
// is guessed then; the platform may report it on the screen before it
// reports its frame, and moves asked for before the frame came (a dialog
// centring itself) may land after it. So for a short while after it shows
// a window is fitted again whenever it moves, resizes or is activated, and
// a few times a second besides (no event tells when a frame arrives).
class WindowsOnShow : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowsOnShow(QObject *parent);
    void watchWhileSettling(QWidget &window);
    void fitIfSettling(QWidget &window);
    void fitSettlingWindows();

    struct Settling
    {
        QPointer<QWidget> window;
        QDeadlineTimer until;
    };
    // Shown windows still settling onto the screen.
    std::vector<Settling> m_settling;
    QTimer m_poll;
};

}  // namespace tiz::core
