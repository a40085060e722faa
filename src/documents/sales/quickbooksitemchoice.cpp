/*
 * Asks the user to pick one of several numbered QuickBooks items: chooseQuickBooksItem lists the
 * names, offering the first, and passes the typed answer to listedNumberAnswered, which turns it
 * into an index or refuses it.
 */
#include "documents/sales/quickbooksitemchoice.h"

#include "platform/ui/dialogs.h"

namespace tiz::documents {

std::optional<int> chooseQuickBooksItem(const QStringList &names, const QString &held, const QString &title)
{
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() == 1)
        return 0;
    QStringList listed;
    for (qsizetype i = 0; i < names.size(); ++i)
        listed << QStringLiteral("%1  %2").arg(i + 1).arg(names[i]);
    // The box starts filled with "1", so accepting it unchanged takes the first name.
    const QString answer
        = ui::inputBox(QStringLiteral("QuickBooks holds %1 %2:\n%3\n\nThe invoice takes %4. To take another, type its number.")
                           .arg(names.size())
                           .arg(held, listed.join(u'\n'), names.front()),
            title, QStringLiteral("1"))
              .trimmed();
    return listedNumberAnswered(answer, names.size());
}

std::optional<int> listedNumberAnswered(const QString &answer, qsizetype listed)
{
    if (answer.isEmpty())
        return std::nullopt;
    bool number = false;
    const int chosen = answer.toInt(&number);
    // With three listed, "2" gives index 1, while "0", "4" or "x" are refused.
    if (!number || chosen < 1 || chosen > listed) {
        ui::msgBox(QStringLiteral("\"%1\" is none of the numbers listed: the invoice was not saved.").arg(answer));
        return std::nullopt;
    }
    return chosen - 1;
}

}  // namespace tiz::documents
