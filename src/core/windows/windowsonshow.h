#pragma once

#include <QObject>

namespace tiz::core {

// Sees every top-level window of the application as it is shown: it is
// fitted to its screen (ScreenFit) and its controls get their accessible
// names (AccessibleNames). Windows still to come need nothing of their own.
class WindowsOnShow : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

}  // namespace tiz::core
