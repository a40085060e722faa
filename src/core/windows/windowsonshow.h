#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace tiz::core {

// Sees every top-level window of the application as it is shown: it is
// fitted to its screen (ScreenFit) and its controls get their accessible
// names (AccessibleNames). Windows still to come need nothing of their own.
// A window is shown before the window manager has framed it, so its frame
// is guessed then, and the platform may report it shown before it reports
// its frame. It is fitted again, with the guess, whenever it moves, resizes
// or is activated until its frame is known, and once more with that frame;
// as no event tells when the frame arrives, the windows still waiting are
// also looked at a few times a second for a while.
class WindowsOnShow : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowsOnShow(QObject *parent);
    void awaitFrame(QWidget &window);
    void fitWhileFraming(QWidget &window);
    void lookForFrames();

    // Shown windows whose frame was not yet known at their last fit.
    std::vector<QPointer<QWidget>> m_awaitingFrame;
    QTimer m_framePoll;
    int m_pollsLeft = 0;
};

}  // namespace tiz::core
