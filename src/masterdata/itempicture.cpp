/*
 * Holds an item's picture rows from ImageP, opened batch-optimistic, together with the user's
 * pending choice of a new file or removal. store acts on that choice: it deletes every picture row
 * of the item, writes the chosen file into the first row (adding a row when there is none), or
 * writes nothing when no change was chosen.
 */
#include "masterdata/itempicture.h"

#include "core/values/binaryfields.h"
#include "platform/db/connection.h"

namespace tiz::masterdata {

namespace {
const QString kImage = QStringLiteral("ImageI");
}

ItemPicture::ItemPicture(db::Connection &connection) : m_connection(connection) {}

bool ItemPicture::load(std::int32_t itemKey, bool isNew)
{
    m_file.clear();
    m_remove = false;
    // A new item is opened with key -1, which gives an empty rowset.
    if (!m_rows.open(m_connection, QStringLiteral("SELECT * FROM ImageP WHERE ProductKey = ?"),
                     {Value(isNew ? -1 : itemKey)}, db::LockType::BatchOptimistic))
        return false;
    m_rows.setUpdateTarget(QStringLiteral("ImageP"), QStringLiteral("PKey"));
    return true;
}

QByteArray ItemPicture::storedBytes() const
{
    if (!m_rows.isOpen() || m_rows.recordCount() == 0)
        return {};
    return m_rows.valueAt(0, m_rows.fieldIndex(kImage)).toBytes();
}

void ItemPicture::chooseFile(const QString &path)
{
    m_file = path;
    m_remove = false;
}

void ItemPicture::forgetChoice()
{
    m_file.clear();
}

void ItemPicture::remove()
{
    m_file.clear();
    m_remove = true;
}

bool ItemPicture::store(std::int32_t itemKey)
{
    m_failure.clear();
    if (m_remove) {
        // Every row of the item goes: older databases may hold more than one.
        return m_connection.execute(QStringLiteral("DELETE FROM ImageP WHERE ProductKey = ?"), {Value(itemKey)});
    }
    // With no removal and a blank path, nothing is written.
    if (m_file.trimmed().isEmpty())
        return true;
    m_rows.moveFirst();
    if (m_rows.recordCount() == 0)
        m_rows.addNew();
    m_rows.setValue(QStringLiteral("ProductKey"), Value(itemKey));
    if (!Module1::LoadFileToField(m_file, m_rows, kImage)) {
        m_failure = QStringLiteral("The picture file \"%1\" could not be read.").arg(m_file);
        // The half-made row edit is cancelled, so the rowset holds no change from the file that
        // could not be read.
        m_rows.cancelUpdate();
        return false;
    }
    return m_rows.updateBatch();
}

}  // namespace tiz::masterdata
