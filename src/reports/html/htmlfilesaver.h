#pragma once

#include <QString>

namespace tiz::reports {

// Writing a rendered page to a file: for e-mail to "<kind>.htm" in the
// application folder, or under a name the user picks.
class HtmlFileSaver
{
public:
    // A text whose trimmed length is below 2 is no page: nothing is written
    // and nothing is shown.
    static bool isPage(const QString &page);
    // The page and one closing line break, as UTF-8 (the page says so); an
    // existing file is replaced whole or not at all.
    static bool write(const QString &path, const QString &page, QString *error = nullptr);
    // "<application folder>/<kind>.htm".
    static QString mailFilePath(const QString &kind);
    // Asks for a file name ("HTML Files (*.htm)"); ".htm" is added to a name
    // without extension. The empty text when the user cancelled.
    static QString askSavePath(const QString &initialPath = {});
};

}  // namespace tiz::reports
