#include "core/windows/dialogs/messages.h"

#include "core/settings/globals.h"
#include "platform/ui/dialogs.h"

namespace Module1 {

namespace {

constexpr int kHelpContext = 1000;
constexpr int kYesNoQuestionNoDefault =
    tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2;

}  // namespace

void ShowErrorList(const tiz::ProviderErrors &errors)
{
    QString text;
    for (const tiz::ProviderError &error : errors)
        text += QString::number(error.number) + QStringLiteral(" - ") + error.description
                + QStringLiteral("\r\n");
    tiz::ui::msgBox(text, tiz::ui::vbOKOnly, gAppTitle);
}

bool ConfirmCloseWithoutSave()
{
    return tiz::ui::msgBox(QStringLiteral("Are you sure you want to close the form without save?"),
                           kYesNoQuestionNoDefault, QStringLiteral("Close without save "),
                           kHelpContext)
           == tiz::ui::vbYes;
}

bool AskYesNo(const QString &prompt, QString &title)
{
    if (title.isEmpty())
        title = QStringLiteral("Yes or not");
    return tiz::ui::msgBox(prompt, kYesNoQuestionNoDefault, title, kHelpContext) == tiz::ui::vbYes;
}

bool AskYesNo(const QString &prompt, const QString &title)
{
    QString shown = title;
    return AskYesNo(prompt, shown);
}

}  // namespace Module1
