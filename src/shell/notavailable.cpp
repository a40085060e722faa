/*
 * Builds the text "<what> is not available yet." and shows it in an information message box that
 * has only an OK button.
 */
#include "shell/notavailable.h"

#include "platform/ui/dialogs.h"

namespace tiz::shell {

QString notAvailableText(const QString &what)
{
    return QStringLiteral("%1 is not available yet.").arg(what);
}

void showNotAvailable(const QString &what)
{
    tiz::ui::msgBox(notAvailableText(what), tiz::ui::vbOKOnly | tiz::ui::vbInformation);
}

} // namespace tiz::shell
