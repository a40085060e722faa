#pragma once

#include <QString>
#include <functional>

// The caption of the main window, which the connection code changes. The
// main window installs the function that shows it.
namespace Module1 {

void SetMainCaption(const QString &caption);
QString MainCaption();
void InstallMainCaption(std::function<void(const QString &)> show);

} // namespace Module1
