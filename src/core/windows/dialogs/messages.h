#pragma once

#include "platform/db/providererror.h"

#include <QString>

namespace Module1 {

// Lists the errors, one line each ("number - description"), in an OK-only box
// titled with the application title. An empty list shows an empty box.
void ShowErrorList(const tiz::ProviderErrors &errors);
// "Are you sure you want to close the form without save?"; True for Yes.
bool ConfirmCloseWithoutSave();
// A Yes/No question with No as the default; an empty title becomes
// "Yes or not", in the caller's variable too. True for Yes.
bool AskYesNo(const QString &prompt, QString &title);
// The same for a fixed title.
bool AskYesNo(const QString &prompt, const QString &title = {});

}  // namespace Module1
