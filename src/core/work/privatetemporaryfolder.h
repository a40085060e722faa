#pragma once

#include "platform/ini/folderhandle.h"

#include <QString>
#include <vector>

// The folder of this user's runs in the system's temporary folder, which
// every account on the machine shares. The usual name (izeziv-work-<uid>)
// can be taken by anyone first: it is used only when it is a real folder
// (not a link) of this user's that nobody else may enter. Otherwise a
// private folder of this user's beside it is used, or made with a name
// nobody can foresee, so that another account can neither block the
// readings nor have the program work in a folder that account controls.
// A temporary folder without the sticky bit lets any account rename what
// it holds: the folder is opened once and judged by its handle, and the
// work goes on through that handle, in the very folder judged.
class PrivateTemporaryFolder
{
public:
    // The folder to work in, made when missing and held open: work in it
    // through its path() while the handle is held. Not valid, with the
    // reason in *error, when no private one can be had.
    static tiz::ini::FolderHandle open(QString *error);
    // Every folder of this user's runs that is private as above, held: the
    // next start sweeps what killed runs left in each. A folder that is
    // not private is never looked into.
    static std::vector<tiz::ini::FolderHandle> existing();
    // Whether `folder` is a folder (not a link) owned by this user that
    // only this user may enter, read, or write.
    static bool isPrivate(const QString &folder);

private:
    static QString usualPath();
};
