/*
 * Expands the compact forms of symbology tables into module strings of "1" for dark and "0" for
 * light. Bars and spaces alternate, starting with a bar.
 */
#include "templates/barcodes/barcodemodules.h"

namespace tiz {

QString BarCodeModules::fromElements(QLatin1StringView elements, const ElementWidths &widths)
{
    QString modules;
    bool bar = true;
    for (char element : elements) {
        // Any character other than '1' counts as narrow.
        const bool wide = element == '1';
        if (bar)
            modules += QLatin1String(wide ? widths.wideBar : widths.narrowBar);
        else
            modules += QLatin1String(wide ? widths.wideSpace : widths.narrowSpace);
        bar = !bar;
    }
    return modules;
}

QString BarCodeModules::fromRunWidths(QLatin1StringView runWidths)
{
    QString modules;
    bool bar = true;
    for (char width : runWidths) {
        // For example, "2122" expands to "11", "0", "11", "00", giving "1101100".
        modules += QString(width - '0', bar ? u'1' : u'0');
        bar = !bar;
    }
    return modules;
}

}  // namespace tiz
