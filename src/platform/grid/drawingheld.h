#pragma once

#include <QPointer>
#include <QWidget>

namespace tiz::grid {

// Keeps a widget (a grid, most often) from drawing while several steps
// change it, so that it is drawn once, as they leave it. The widget draws
// again as it did before, however the scope is left: a hold inside another
// hold leaves the outer one in place.
class DrawingHeld
{
public:
    explicit DrawingHeld(QWidget *widget)
        : m_widget(widget)
        , m_drew(widget && widget->updatesEnabled())
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    ~DrawingHeld()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(m_drew);
    }
    DrawingHeld(const DrawingHeld &) = delete;
    DrawingHeld &operator=(const DrawingHeld &) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_drew;
};

} // namespace tiz::grid
