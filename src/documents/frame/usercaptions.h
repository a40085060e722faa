#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tiz::documents {

// The captions a user gives an editor's labels and buttons (a screen
// template's, Page Options'), shown exactly as typed.
class UserCaptions
{
public:
    // Shows `typed` on a label or button as it stands: where the control
    // would take "&" for an access-key mark (a button, a label with a buddy)
    // it is shown as an ampersand instead.
    static void show(QWidget *target, const QString &typed);
    // The caption `label` shows, as typed.
    static QString shown(const QLabel &label);
};

}  // namespace tiz::documents
