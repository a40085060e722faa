#include "shell/startup.h"

#include "core/settings/edition.h"
#include "core/settings/globals.h"
#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "platform/ui/dialogs.h"
#include "shell/frmmain.h"

#include <QCoreApplication>

namespace Module1 {

frmMain *gMainForm = nullptr;

frmMain *Main()
{
    LoadMainFont();
    gMainForm = new frmMain;
    gMainForm->setAttribute(Qt::WA_DeleteOnClose);
    gIsAdmin = true;
    gAppTitle = kApplicationTitle;
    tiz::ui::setApplicationTitle(gAppTitle);
    gNoQuickBooks = IsNoQuickBooksEdition(QCoreApplication::applicationName());
    // Every setting then reads as the empty text: say why before going on.
    const QString settingsProblem = modINI::SettingsFileProblem(modINI::MainSettingsPath());
    if (!settingsProblem.isEmpty())
        tiz::ui::msgBox(settingsProblem);
    gMainForm->load();
    gMainForm->show();
    return gMainForm;
}

}  // namespace Module1
