/*
 * Holds at most one save whose commit got no answer and resolves it before the next save goes on.
 * `keepIfUnanswered` keeps an `UnansweredSave` only when the connection's errors leave the outcome
 * unknown. `settle` asks that object, drops it once the answer is known, and turns the answer into
 * a Step, telling the editor through `takeStored` or `stillToSave`.
 */
#include "documents/frame/save/pendingsave.h"

#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"

#include <utility>

namespace tiz::documents {

bool PendingSave::keepIfUnanswered(const db::Connection &connection, const QString &headerTable,
                                   const QString &keyColumn, std::int64_t key, const QString &number, bool wasNew,
                                   const Value &stampedEdit, const SaveWording &wording)
{
    if (!db::FailureMessages::isOutcomeUnknown(connection.errors()))
        return false;
    m_save.emplace(connection, headerTable, keyColumn, key, number, wasNew, stampedEdit, wording);
    return true;
}

PendingSave::Step PendingSave::settle(db::Connection &connection, bool rightAfterSave, const TakeStored &takeStored,
                                     const std::function<void()> &stillToSave)
{
    using Outcome = db::UnansweredCommit::Outcome;
    if (!m_save)
        return Step::GoOn;
    const Outcome outcome = m_save->settle(connection, rightAfterSave);
    if (outcome == Outcome::Unknown) {
        stillToSave();
        return Step::StillOpen;
    }
    // The save is taken out before `takeStored` runs, so a settled save is never asked about
    // again.
    const UnansweredSave save = *std::exchange(m_save, std::nullopt);
    if (outcome == Outcome::Stored) {
        takeStored(save.key(), save.number());
        return Step::Stored;
    }
    // Not stored: a Save pressed later simply stores it; the one that got
    // no answer has told the clerk and leaves the document to be saved.
    if (!rightAfterSave)
        return Step::GoOn;
    stillToSave();
    return Step::StillOpen;
}

}  // namespace tiz::documents
