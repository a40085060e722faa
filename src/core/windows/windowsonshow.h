#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace tiz::core {

// Sees every top-level window of the application as it is shown: it is
// fitted to its screen (ScreenFit) and its controls get their accessible
// names (AccessibleNames). Windows still to come need nothing of their own.
// A window is shown before the window manager has framed it, so its frame
// is guessed then; it is fitted once more when its real frame is known.
class WindowsOnShow : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    void fitOnceFramed(QWidget &window);

    // Shown windows whose frame was not yet known at their last fit.
    std::vector<QPointer<QWidget>> m_awaitingFrame;
};

}  // namespace tiz::core
