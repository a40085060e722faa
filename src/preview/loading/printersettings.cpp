/*
 * Reads the [Printer] section of the main settings file into a PrinterSettings, with each numeric
 * key going through one helper that keeps the default when the stored text is not a number.
 */
#include "preview/loading/printersettings.h"

#include "core/settings/modini.h"

namespace tiz::preview {

namespace {

double number(const QString &path, const char *key, double fallback)
{
    bool ok = false;
    const double value = modINI::GetProfileValue(path, QStringLiteral("Printer"),
                                                 QLatin1String(key), QString::number(fallback))
                             .trimmed()
                             .toDouble(&ok);
    return ok ? value : fallback;
}

}  // namespace

PrinterSettings PrinterSettings::read(const QString &settingsPath)
{
    PrinterSettings settings;
    settings.topMargin = number(settingsPath, "TopMargin", 700);
    settings.leftMargin = number(settingsPath, "LeftMargin", 700);
    settings.bottomMargin = number(settingsPath, "BottomMargin", 700);
    const QString whole = modINI::GetProfileValue(settingsPath, QStringLiteral("Printer"),
                                                  QStringLiteral("WholeDoc"),
                                                  QStringLiteral("False"))
                              .trimmed();
    // Only "True" (in any case), "-1" or "1" turn wholeDoc on; any other text, "Yes" included,
    // leaves it off.
    settings.wholeDoc = whole.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                        || whole == QLatin1String("-1") || whole == QLatin1String("1");
    // Any value other than exactly 2, such as 0 or 3, becomes portrait (1).
    settings.orientation = number(settingsPath, "Orientation", 1) == 2 ? 2 : 1;
    return settings;
}

}  // namespace tiz::preview
