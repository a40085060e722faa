#pragma once

// Watches the windows of long work (WorkProgress) a test's command shows:
// each step they report, and at which report the user stops (Stop, or
// Escape).
#include "core/work/workprogress.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <functional>

namespace tiz::test {

class WorkWatch : public QObject
{
public:
    // Answers true for the report to stop at.
    using StopHere = std::function<bool(WorkProgress &)>;
    explicit WorkWatch(StopHere stopHere = {}, bool byEscape = false)
        : m_stopHere(std::move(stopHere)), m_byEscape(byEscape)
    {
        qApp->installEventFilter(this);
    }
    ~WorkWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<WorkProgress *>(watched);
        if (window && event->type() == QEvent::Show && !m_watched.contains(window)) {
            m_watched << window;
            windows << window->objectName();
            connect(window, &WorkProgress::reported, window, [this, window] { seen(*window); });
            // A later window may be given the same address.
            connect(window, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
        }
        return false;
    }

    // The windows shown (their object names) and the steps they reported,
    // each once in a row.
    QStringList windows;
    QStringList reports;
    // Whether Stop was chosen.
    bool stopChosen = false;
    // Called at each report, after the user's answer.
    std::function<void(WorkProgress &)> onReport;

private:
    void seen(WorkProgress &window)
    {
        const QString step = window.windowTitle() + QStringLiteral(": ") + window.Label1->text();
        if (reports.isEmpty() || reports.last() != step)
            reports << step;
        if (onReport)
            onReport(window);
        if (!m_stopHere || !m_stopHere(window))
            return;
        m_stopHere = {};
        stopChosen = true;
        if (m_byEscape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&window, &escape);
        } else {
            window.cmdStop->click();
        }
    }

    StopHere m_stopHere;
    bool m_byEscape;
    QSet<QObject *> m_watched;
};

} // namespace tiz::test
