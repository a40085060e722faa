#pragma once

#include <QString>
#include <QLatin1StringView>

namespace tiz {

// Module widths of a two-width symbology: what a wide or narrow bar or space
// becomes in modules.
struct ElementWidths
{
    const char *wideBar;
    const char *narrowBar;
    const char *wideSpace;
    const char *narrowSpace;
};

// Turns the compact forms that symbology tables are written in into modules.
class BarCodeModules
{
public:
    // Element string ("1" wide, "0" narrow), bars and spaces alternating from a bar.
    static QString fromElements(QLatin1StringView elements, const ElementWidths &widths);
    // Run widths in modules ("2122"), bars and spaces alternating from a bar.
    static QString fromRunWidths(QLatin1StringView runWidths);
};

}  // namespace tiz
