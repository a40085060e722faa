#pragma once

#include <QMap>
#include <QString>

namespace tiz::core {

// Stores the captions a user gave for a kind's print ("Label<n>" of the
// kind's settings section), exactly as given, "&" and all. Called by the
// window in which they were given, when it is confirmed: Page Options,
// Screen Options, a screen template chosen. Nothing else writes a caption,
// so the fixed layouts print their own until the user gives one.
class GivenCaptions
{
public:
    // Caption n := text for each entry; all or, when one cannot be stored
    // (a caption over the settings file's value length, a failed write),
    // none, with *error saying why.
    static bool store(const QString &settingsPath, const QString &kind, const QMap<int, QString> &captions,
                      QString *error = nullptr);
};

}  // namespace tiz::core
