#pragma once

#include <QString>

namespace tiz::core {

// The program's help file in the application folder.
inline const QString kHelpFileName = QStringLiteral("kelmot.chm");

// Opens the help file with the desktop's default opener. An empty name, a
// missing file or an opener that refuses it is told to the user in a box
// titled `caption`. True when the file was handed on.
bool openHelpContents(const QString &helpFileName, const QString &caption);

// Every form's Help button: the program's help file, told in a box titled
// `caption` when it cannot be opened.
inline bool openHelp(const QString &caption = QString())
{
    return openHelpContents(kHelpFileName, caption);
}

} // namespace tiz::core
