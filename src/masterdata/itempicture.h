#pragma once

#include "platform/db/recordset.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// The item's picture row in ImageP (at most one per item) and what the user
// chose for it while the editor is open: a new file, removal, or nothing.
class ItemPicture
{
public:
    explicit ItemPicture(db::Connection &connection);

    bool load(std::int32_t itemKey, bool isNew);
    // The stored picture's bytes; empty when there is none.
    QByteArray storedBytes() const;

    void chooseFile(const QString &path);
    void forgetChoice();
    void remove();
    bool hasChange() const { return !m_file.trimmed().isEmpty() || m_remove; }
    QString chosenFile() const { return m_file; }
    bool isRemoved() const { return m_remove; }

    // Writes the choice for the (now saved) item; nothing chosen writes
    // nothing. False with the reason in the connection's errors(), or in
    // failure() for a file that cannot be read.
    bool store(std::int32_t itemKey);
    QString failure() const { return m_failure; }

private:
    db::Connection &m_connection;
    db::Recordset m_rows;
    QString m_file;
    bool m_remove = false;
    QString m_failure;
};

}  // namespace tiz::masterdata
