#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::documents {

// Which of several items QuickBooks holds an invoice takes: the first of
// `names` unless the user names another. The question lists them by number
// and says which the invoice takes, so that a choice the program makes is
// never silent. `held` says what they are ("sales tax items of 8.375 %").
// One name is taken without a question. The index taken; nullopt when the
// user cancelled, or typed a number not listed (told so).
std::optional<int> chooseQuickBooksItem(const QStringList &names, const QString &held, const QString &title);

}  // namespace tiz::documents
