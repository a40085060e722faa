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

// The index of the entry whose number (1 for the first of `listed`) the
// user answered; nullopt when the answer is empty (cancelled) or names none
// listed (told so: the invoice is not saved).
std::optional<int> listedNumberAnswered(const QString &answer, qsizetype listed);

}  // namespace tiz::documents
