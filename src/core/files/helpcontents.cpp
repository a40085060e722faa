/*
 * Opens a help file by three checks in turn, an empty name, a file missing from the application
 * folder, and a desktop that will not open it, each ending in its own box and false.
 */
#include "core/files/helpcontents.h"

#include "core/files/urlopener.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace tiz::core {

bool openHelpContents(const QString &helpFileName, const QString &caption)
{
    using namespace tiz::ui;
    if (helpFileName.isEmpty()) {
        msgBox(QStringLiteral("Unable to display Help Contents. There is no Help associated with "
                              "this project."),
            vbInformation, caption);
        return false;
    }
    const QString path = ApplicationFolder::filePath(helpFileName);
    // A folder of that name fails this check as well.
    if (!QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("The help file %1 is not found.").arg(path), vbOKOnly | vbExclamation,
            caption);
        return false;
    }
    // The file goes to the desktop as a local file URL.
    if (!UrlOpener::open(QUrl::fromLocalFile(path))) {
        msgBox(QStringLiteral(
                   "The help file %1 cannot be opened: no program on this desktop opens it.")
                   .arg(path),
            vbOKOnly | vbExclamation, caption);
        return false;
    }
    return true;
}

} // namespace tiz::core
