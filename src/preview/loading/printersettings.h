#pragma once

#include <QString>

namespace tiz::preview {

// Section [Printer] of the main settings file: margins in twips (no right
// margin), "Fill whole page" and the orientation (1 portrait, 2 landscape).
struct PrinterSettings
{
    double topMargin = 700;
    double leftMargin = 700;
    double bottomMargin = 700;
    bool wholeDoc = false;
    int orientation = 1;

    // A missing or unreadable value keeps its default.
    static PrinterSettings read(const QString &settingsPath);
};

}  // namespace tiz::preview
