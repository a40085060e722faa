#pragma once

#include <QString>

namespace tiz::print {

// Finds the picture file that a template names. Templates made on other
// systems name files with "\" and any letter case, and a program moved to
// another folder leaves old folders in its templates; so either separator
// counts, names match ignoring case, and a file that is not where the path
// says is looked for by its name in the application folder.
class PictureFileResolver
{
public:
    // The path of the existing file; empty when there is none.
    static QString resolve(const QString &storedPath, const QString &applicationFolder);

private:
    static QString findIgnoringCase(const QString &path);
};

}  // namespace tiz::print
