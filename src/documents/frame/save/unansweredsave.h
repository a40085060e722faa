#pragma once

#include "platform/db/statements/unansweredcommit.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// How a window names what it saves and the command that saves it, for the
// messages after a save that got no answer.
struct SaveWording
{
    QString document = QStringLiteral("document");
    QString command = QStringLiteral("Save");
    QString whenStored = QStringLiteral("It is shown as stored.");  // what the window does with it
    QString stillThere = QStringLiteral("It is still open");
};

// A document save whose commit got no answer. It remembers how to find the
// document as that save wrote it: a new one by the key its header row got,
// a stored one by its key and the edit time the save stamped on it.
class UnansweredSave
{
public:
    // `headerTable` and `keyColumn` name the document's header row; the
    // save stamps its DateEdit.
    UnansweredSave(const db::Connection &connection, const QString &headerTable, const QString &keyColumn,
                   std::int64_t key, const QString &number, bool wasNew, const Value &stampedEdit,
                   const SaveWording &wording = {});

    // Asks, and tells the clerk what came of it: stored; not stored (only
    // `rightAfterSave`: a Save pressed later simply goes on); not known yet.
    db::UnansweredCommit::Outcome settle(db::Connection &connection, bool rightAfterSave) const;
    std::int64_t key() const { return m_key; }
    const QString &number() const { return m_number; }

    // What the clerk is told for each outcome.
    static QString storedText(const SaveWording &wording = {});
    static QString notStoredText(const SaveWording &wording = {});
    static QString unknownText(const SaveWording &wording = {});

private:
    SaveWording m_wording;
    std::int64_t m_key;
    QString m_number;
    bool m_afterSilence;  // the server gave no answer in time: not asked at once
    db::UnansweredCommit m_commit;
};

}  // namespace tiz::documents
