#pragma once

#include <QString>

namespace tiz::shell {

// "<what> is not available yet." for a command whose window or subsystem is
// not part of the program yet, e.g. "The customer list".
QString notAvailableText(const QString &what);
void showNotAvailable(const QString &what);

} // namespace tiz::shell
