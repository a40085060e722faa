#pragma once

#include "documents/frame/save/unansweredsave.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// An editor's save whose COMMIT got no answer (the connection broke, or the
// server did not answer in time), kept until it is known whether it stored:
// every Save asks first, so a document is never stored twice nor shown
// stored when it is not.
class PendingSave
{
public:
    // What the clerk's Save does after settle().
    enum class Step {
        GoOn,      // nothing pending, or it was not stored: the save goes on
        Stored,    // it was stored
        StillOpen  // not stored right after the save, or not known yet: still to be saved
    };

    // After a failed save: keeps it when the failure left its outcome
    // unknown (see UnansweredSave for the arguments). True when kept.
    bool keepIfUnanswered(const db::Connection &connection, const QString &headerTable, const QString &keyColumn,
                          std::int64_t key, const QString &number, bool wasNew, const Value &stampedEdit,
                          const SaveWording &wording = {});
    bool isPending() const { return m_save.has_value(); }

    // Asks whether the pending save stored and tells the clerk what came of
    // it (see UnansweredSave::settle). `rightAfterSave`: the save that got no
    // answer is the one pressed now. The editor is told through
    // `takeStored` (the key and number it was stored under) or
    // `stillToSave`.
    using TakeStored = std::function<void(std::int64_t key, const QString &number)>;
    Step settle(db::Connection &connection, bool rightAfterSave, const TakeStored &takeStored,
                const std::function<void()> &stillToSave);

private:
    std::optional<UnansweredSave> m_save;
};

}  // namespace tiz::documents
