#pragma once

#include "platform/ui/responder.h"

#include <QString>

class QDialog;

namespace tiz::ui {

// The installed responder; real dialogs unless a test installed its own.
Responder &responder();
// Installs a responder (not owned); nullptr restores the real dialogs.
void setResponder(Responder *responder);

// The title every box without one of its own carries.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// A message box: style and answer as the program's callers use them
// (vbYesNo | vbQuestion | vbDefaultButton2 ...). An empty title shows the
// application title.
int msgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {},
           int helpContext = 0);
// The typed text; the empty text when cancelled.
QString inputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});
QString openFileName(const QString &title, const QString &filter, const QString &initialPath = {});
// The dialog asks before an existing file is chosen (its caller does not);
// `defaultSuffix` is added to a name typed without one before that check.
QString saveFileName(const QString &title, const QString &filter, const QString &initialPath = {},
                     const QString &defaultSuffix = {});
QString folderName(const QString &title, const QString &initialPath = {});
// Runs a modal window through the responder.
int execModal(QDialog &dialog);

}  // namespace tiz::ui
