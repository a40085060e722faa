#pragma once

#include "masterdata/party/partymode.h"
#include "platform/db/recordset.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// One row of Customer or Vendor as the party editor loads and saves it. The
// rowset is the editor's: its boxes are bound to it. Saving checks the name,
// resolves the parent of a job to its row, refuses a full name another row
// uses, writes the row and gives every job below it its new full name, all
// in one transaction.
class PartyRecord
{
public:
    // Where the editor puts the focus after a refusal.
    enum class Focus { None, Name, Parent };
    struct Refusal
    {
        QString text;
        QString title;
        Focus focus = Focus::None;
    };
    // What the editor's boxes say about the row's place.
    struct Placement
    {
        QString name;             // the name box as typed
        bool isJob = false;       // "Job" ticked
        std::int32_t parentKey = 0;  // the row the picker chose; 0 none
        QString parentText;       // the parent box
    };
    enum class Outcome { Saved, Refused, Failed };

    PartyRecord(db::Connection &connection, const PartyMode &mode);

    // Reads the row with `key`, or adds a new row whose numeric and Boolean
    // columns start as 0. False when the query failed (connection errors()).
    bool open(std::int32_t key, bool isNew);
    db::Recordset &rows() { return m_rows; }
    const PartyMode &mode() const { return m_mode; }
    bool isNew() const { return m_isNew; }

    // The full name of the row with this key; empty for none, nothing when
    // the query failed.
    std::optional<QString> fullNameOf(std::int32_t key);

    // Validates the placement and writes the row (the bound boxes must have
    // been committed into it). Refused: `refusal` tells why and nothing was
    // written. Failed: the database refused; connection errors() tell why
    // and the row stays pending.
    Outcome save(const Placement &placement, Refusal &refusal);

    // After a save: the row's key and full name.
    std::int32_t key() const;
    QString fullName() const;

private:
    struct Parent
    {
        std::int32_t key = 0;
        QString fullName;
    };
    Outcome resolveParent(const Placement &placement, Parent &parent, Refusal &refusal);
    Outcome isDescendant(std::int32_t candidate, std::int32_t ancestor, bool &result);
    Outcome checkDuplicate(const QString &fullName, Refusal &refusal);
    bool renameJobs(std::int32_t key, const QString &fullName);
    std::optional<std::int32_t> keyOfFullName(const QString &fullName);

    db::Connection &m_connection;
    const PartyMode &m_mode;
    db::Recordset m_rows;
    bool m_isNew = false;
};

}  // namespace tiz::masterdata
