#pragma once

#include <QMap>
#include <QString>

class QLabel;
class QWidget;

namespace tiz::documents {

// The captions a user gives an editor's labels and buttons (a screen
// template's, Page Options'), shown exactly as typed and stored for the
// kind's print by the window in which they are given.
class UserCaptions
{
public:
    // Shows `typed` on a label or button as it stands: where the control
    // would take "&" for an access-key mark (a button, a label with a buddy)
    // it is shown as an ampersand instead.
    static void show(QWidget *target, const QString &typed);
    // The caption `label` shows, as typed.
    static QString shown(const QLabel &label);
    // The captions the labels show, by the index print keeps them under
    // ("Label<n>"); the title's label (6) is left out: it shows a screen
    // caption until Page Options put the print's title there.
    static QMap<int, QString> ofLabels(const QMap<int, QLabel *> &labels);
    // The entries of `now` that differ from `before`.
    static QMap<int, QString> changed(const QMap<int, QString> &before, const QMap<int, QString> &now);
    // Stores `captions` in the kind's section of the settings file; a
    // failure is shown.
    static void store(const QString &kind, const QMap<int, QString> &captions);
};

}  // namespace tiz::documents
