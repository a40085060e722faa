#include "documents/frame/save/unansweredsave.h"

#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QScopeGuard>

namespace tiz::documents {

namespace {

    db::BatchStep probeOf(const QString &headerTable, const QString &keyColumn, std::int64_t key, bool wasNew,
                          const Value &stampedEdit)
    {
        const QString head = QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + headerTable
                             + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?");
        // A new header's key is never used again, stored or not; a stored
        // document is found as this save left it by the time it stamped.
        if (wasNew)
            return { head, { Value(key) } };
        return { head + QStringLiteral(" AND DateEdit = ?"), { Value(key), stampedEdit } };
    }

}  // namespace

UnansweredSave::UnansweredSave(const db::Connection &connection, const QString &headerTable,
                               const QString &keyColumn, std::int64_t key, const QString &number, bool wasNew,
                               const Value &stampedEdit, const SaveWording &wording)
    : m_wording(wording), m_key(key), m_number(number),
      m_afterSilence(db::FailureMessages::isOutcomeUnknownAfterSilence(connection.errors())),
      m_commit(connection.unansweredSession(), probeOf(headerTable, keyColumn, key, wasNew, stampedEdit))
{
}

db::UnansweredCommit::Outcome UnansweredSave::settle(db::Connection &connection, bool rightAfterSave) const
{
    using Outcome = db::UnansweredCommit::Outcome;
    // Right after the server gave no answer in time it is not asked again:
    // the clerk would wait once more. The next Save asks.
    const Outcome outcome = rightAfterSave && m_afterSilence ? Outcome::Unknown : m_commit.check(connection);
    // The normal pointer while the clerk reads.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto normalPointer = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (outcome == Outcome::Stored)
        ui::msgBox(storedText(m_wording));
    else if (outcome == Outcome::Unknown)
        ui::msgBox(unknownText(m_wording));
    else if (rightAfterSave)
        ui::msgBox(notStoredText(m_wording));
    return outcome;
}

QString UnansweredSave::storedText(const SaveWording &wording)
{
    return QStringLiteral("The server answered late, but the %1 was stored as it was when %2 was pressed. %3")
        .arg(wording.document, wording.command, wording.whenStored);
}

QString UnansweredSave::notStoredText(const SaveWording &wording)
{
    return QStringLiteral("The %1 was not stored: the server did not answer the save. %2: press %3 to store it.")
        .arg(wording.document, wording.stillThere, wording.command);
}

QString UnansweredSave::unknownText(const SaveWording &wording)
{
    return QStringLiteral("The server does not answer, so whether the %1 was stored is not known yet. "
                          "%2: when the server answers again, press %3. The program first "
                          "looks whether it was stored and stores it only if it was not.")
        .arg(wording.document, wording.stillThere, wording.command);
}

}  // namespace tiz::documents
