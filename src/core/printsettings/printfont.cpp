/*
 * Parses the trimmed size text as a C-locale number, so a point is the decimal mark; text that
 * does not parse gives 0.
 */
#include "core/printsettings/printfont.h"

#include <QLocale>

namespace tiz::core {

double PrintFont::points() const
{
    bool ok = false;
    const double size = QLocale::c().toDouble(sizeText.trimmed(), &ok);
    return ok ? size : 0.0;
}

}  // namespace tiz::core
