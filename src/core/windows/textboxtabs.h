#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace tiz::core {

// A multi-line text box in a form: Tab and Shift+Tab move on to the next
// or previous control, as in every other box; Ctrl+Tab types a tab.
class TextBoxTabs : public QObject
{
    Q_OBJECT
public:
    // For a QPlainTextEdit or QTextEdit; the helper is the box's child.
    static void install(QAbstractScrollArea *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

}  // namespace tiz::core
