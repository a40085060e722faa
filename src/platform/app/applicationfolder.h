#pragma once

#include <QString>

namespace tiz {

// The folder of the executable: it holds the settings files, the default
// database and the shipped template files.
class ApplicationFolder
{
public:
    static QString path();
    // The full path of a file in the application folder.
    static QString filePath(const QString &fileName);
    // Points the program at another folder (tests); the empty text restores
    // the folder of the executable.
    static void setPath(const QString &folder);
};

}  // namespace tiz
