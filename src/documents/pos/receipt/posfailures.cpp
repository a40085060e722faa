/*
 * Turns a connection's reported failures into the register's message text: text() joins each
 * non-blank error description, trimmed, one per line, or gives the fallback when none is left.
 * show() puts that text in a message box. saveFailure() adds a hint naming the print command when
 * the errors say trying again may work.
 */
#include "documents/pos/receipt/posfailures.h"

#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/ui/dialogs.h"

#include <QStringList>

namespace tiz::documents {

namespace posfailures_detail {

    // A static built once on first use, so the save-failure hint and the receipt wording always
    // name the same command.
    const QString &printCommand()
    {
        static const QString text = QStringLiteral("Print Receipt (Alt+R)");
        return text;
    }

} // namespace posfailures_detail

QString PosFailures::text(const db::Connection &connection, const QString &fallback)
{
    QStringList lines;
    for (const tiz::ProviderError &error : connection.errors())
        if (!error.description.trimmed().isEmpty())
            lines << error.description.trimmed();
    return lines.isEmpty() ? fallback : lines.join(QLatin1Char('\n'));
}

void PosFailures::show(const db::Connection &connection, const QString &fallback)
{
    ui::msgBox(text(connection, fallback));
}

QString PosFailures::saveFailure(const db::Connection &connection)
{
    QString description = text(connection, QStringLiteral("The receipt could not be saved."));
    // Descriptions " Lost link " and "" give "Lost link".
    if (db::FailureMessages::mayTryAgain(connection.errors()))
        description += QStringLiteral("\n\nThe receipt is still on the screen: press %1 to store it.")
                           .arg(posfailures_detail::printCommand());
    return description;
}

SaveWording PosFailures::receiptWording()
{
    SaveWording wording;
    wording.document = QStringLiteral("receipt");
    wording.command = posfailures_detail::printCommand();
    wording.whenStored = QStringLiteral("It is printed now.");
    wording.stillThere = QStringLiteral("It is still on the screen");
    return wording;
}

} // namespace tiz::documents
