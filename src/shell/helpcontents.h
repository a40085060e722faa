#pragma once

#include <QString>

namespace tiz::shell {

// The program's help file in the application folder.
inline const QString kHelpFileName = QStringLiteral("kelmot.chm");

// Opens the help file with the desktop's default opener. An empty name, a
// missing file or an opener that refuses it is told to the user in a box
// titled `caption`. True when the file was handed on.
bool openHelpContents(const QString &helpFileName, const QString &caption);

} // namespace tiz::shell
