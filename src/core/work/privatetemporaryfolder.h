#pragma once

#include <QString>
#include <QStringList>

// The folder of this user's runs in the system's temporary folder, which
// every account on the machine shares. The usual name (izeziv-work-<uid>)
// can be taken by anyone first: it is used only when it is a real folder
// (not a link) of this user's that nobody else may enter. Otherwise a
// private folder of this user's beside it is used, or made with a name
// nobody can foresee, so that another account can neither block the
// readings nor have the program work in a folder that account controls.
class PrivateTemporaryFolder
{
public:
    // The folder to work in, made when missing; empty, with the reason in
    // *error, when no private one can be had.
    static QString path(QString *error);
    // Every folder of this user's runs that is private as above: the next
    // start sweeps what killed runs left in each. A folder that is not
    // private is never looked into.
    static QStringList existing();
    // Whether `folder` is a folder (not a link) owned by this user that
    // only this user may enter, read, or write.
    static bool isPrivate(const QString &folder);

private:
    static QString usualPath();
};
