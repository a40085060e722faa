#pragma once

#include <QString>

namespace Module1 {

// Opens the e-mail window for a rendered document once the company's mail
// settings allow it: after a pause of 3 seconds (pending events run), reads
// the Company row; without a row or a server name it says what to set and
// shows nothing. Returns when the window has been closed.
void ShowMailForm(const QString &to, const QString &body, const QString &subject, const QString &attachmentPath);

}  // namespace Module1
