#pragma once

#include "platform/db/recordset.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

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

    // A picture file's bytes, read once: what is checked is what is stored,
    // however the file changes after. No value when it cannot be read or is
    // larger than the largest picture an item keeps (*problem says which): a
    // server backup holding a larger one would not restore.
    static std::optional<QByteArray> readFile(const QString &path, QString *problem);
    // The bytes read from `path` become the item's picture at the save.
    void choose(const QString &path, const QByteArray &bytes);
    // Reads `path` and chooses it: the problem, empty when it is chosen.
    QString chooseFile(const QString &path);
    void forgetChoice();
    void remove();
    bool hasChange() const { return !m_file.trimmed().isEmpty() || m_remove; }
    QString chosenFile() const { return m_file; }
    const QByteArray &chosenBytes() const { return m_bytes; }
    bool isRemoved() const { return m_remove; }

    // Writes the choice for the (now saved) item; nothing chosen writes
    // nothing. False with the reason in the connection's errors().
    bool store(std::int32_t itemKey);

private:
    db::Connection &m_connection;
    db::Recordset m_rows;
    QString m_file;
    QByteArray m_bytes;
    bool m_remove = false;
};

}  // namespace tiz::masterdata
