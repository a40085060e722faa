/*
 * Tracks an item's picture row in ImageP and the user's pending choice for it, then writes that
 * choice during the save. load() opens the row before storedBytes() or store() are used. choose,
 * chooseFile, remove and forgetChoice only change the choice held in memory. store() is called by
 * ItemSaver inside its transaction, after the Product row has its key.
 */
#include "masterdata/item/itempicture.h"

#include "db/columnbounds.h"
#include "platform/db/connection.h"

#include <QFile>

namespace tiz::masterdata {

namespace {
const QString kImage = QStringLiteral("ImageI");
}

ItemPicture::ItemPicture(db::Connection &connection) : m_connection(connection) {}

bool ItemPicture::load(std::int32_t itemKey, bool isNew)
{
    m_file.clear();
    m_remove = false;
    // A new item has no key yet, so -1 is queried instead of the item's key.
    if (!m_rows.open(m_connection, QStringLiteral("SELECT * FROM ImageP WHERE ProductKey = ?"),
                     {Value(isNew ? -1 : itemKey)}, db::LockType::BatchOptimistic))
        return false;
    // Batch updates go back to ImageP by PKey, so store() can overwrite the loaded row in place.
    m_rows.setUpdateTarget(QStringLiteral("ImageP"), QStringLiteral("PKey"));
    return true;
}

QByteArray ItemPicture::storedBytes() const
{
    if (!m_rows.isOpen() || m_rows.recordCount() == 0)
        return {};
    // Only the first row is read, even when an older database holds several rows for the item.
    return m_rows.valueAt(0, m_rows.fieldIndex(kImage)).toBytes();
}

std::optional<QByteArray> ItemPicture::readFile(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("The picture file \"%1\" could not be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // One byte past the bound tells a larger file, whatever its size says.
    const QByteArray bytes = file.read(schema::kLargestPicture + 1);
    if (file.error() != QFileDevice::NoError) {
        *problem = QStringLiteral("The picture file \"%1\" could not be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A file of exactly the bound passes. Anything larger was read as bound + 1 bytes and is
    // refused here.
    if (bytes.size() > schema::kLargestPicture) {
        *problem = QStringLiteral("The picture file \"%1\" is larger than %2 MB, the largest picture an item keeps.")
                       .arg(path)
                       .arg(schema::kLargestPicture / (1024 * 1024));
        return std::nullopt;
    }
    return bytes;
}

void ItemPicture::choose(const QString &path, const QByteArray &bytes)
{
    // A new choice cancels a pending removal.
    m_file = path;
    m_bytes = bytes;
    m_remove = false;
}

QString ItemPicture::chooseFile(const QString &path)
{
    QString problem;
    const std::optional<QByteArray> bytes = readFile(path, &problem);
    if (bytes)
        choose(path, *bytes);
    return problem;
}

void ItemPicture::forgetChoice()
{
    // m_remove is left as it is, so remove() can clear the file and then set removal.
    m_file.clear();
    m_bytes.clear();
}

void ItemPicture::remove()
{
    forgetChoice();
    m_remove = true;
}

bool ItemPicture::store(std::int32_t itemKey)
{
    if (m_remove) {
        // Every row of the item goes: older databases may hold more than one.
        return m_connection.execute(QStringLiteral("DELETE FROM ImageP WHERE ProductKey = ?"), {Value(itemKey)});
    }
    // No file and no removal: the stored row stays untouched and the save goes on.
    if (m_file.trimmed().isEmpty())
        return true;
    // An existing first row is overwritten; when the item has none, a row is added for it.
    m_rows.moveFirst();
    if (m_rows.recordCount() == 0)
        m_rows.addNew();
    m_rows.setValue(QStringLiteral("ProductKey"), Value(itemKey));
    m_rows.setValue(kImage, Value(m_bytes));
    return m_rows.updateBatch();
}

}  // namespace tiz::masterdata
