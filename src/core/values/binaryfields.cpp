/*
 * Moves bytes between a long binary field of a recordset's current row and either a file or a
 * label's picture. Each function first asks onRow whether the recordset is open, stands on a row
 * and has the named field, and answers false without touching the field when it does not. Pictures
 * are stored as BMP and read back in whatever format QPixmap detects from the bytes.
 */
#include "core/values/binaryfields.h"

#include "platform/db/rows/field.h"
#include "platform/db/recordset.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace Module1 {

namespace {

bool onRow(const tiz::db::Recordset &rows, const QString &fieldName)
{
    // BOF and EOF both mean there is no current row, and a name the recordset lacks gives an index
    // below 0.
    return rows.isOpen() && !rows.isEOF() && !rows.isBOF() && rows.fieldIndex(fieldName) >= 0;
}

}  // namespace

bool LoadFileToField(const QString &filePath, tiz::db::Recordset &rows, const QString &fieldName)
{
    if (filePath.trimmed().isEmpty() || !QFileInfo(filePath).isFile() || !onRow(rows, fieldName))
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read at once, and a read error is caught by checking error() rather than
    // the size of what came back.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return rows.field(fieldName).appendChunk(bytes);
}

bool SavePictureToField(const QLabel &picture, tiz::db::Recordset &rows, const QString &fieldName)
{
    const QPixmap pixmap = picture.pixmap();
    if (pixmap.isNull() || !onRow(rows, fieldName))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into `bytes`, so once save succeeds the array holds the complete BMP
    // encoding.
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.save(&buffer, "BMP"))
        return false;
    return rows.field(fieldName).appendChunk(bytes);
}

bool LoadPictureFromField(QLabel &picture, tiz::db::Recordset &rows, const QString &fieldName)
{
    if (!onRow(rows, fieldName))
        return false;
    tiz::db::Field field = rows.field(fieldName);
    const tiz::Value value = field.value();
    if (value.isEmptyOrNull())
        return false;
    const QByteArray bytes = value.toBytes();
    // Bytes this short can hold no picture, so the label is cleared rather than left showing what
    // it showed before.
    if (bytes.size() <= 2) {
        picture.clear();
        return false;
    }
    QPixmap pixmap;
    // No format is named, so the loader detects it from the bytes; when it fails, the label keeps
    // its current picture.
    if (!pixmap.loadFromData(bytes))
        return false;
    picture.setPixmap(pixmap);
    return true;
}

}  // namespace Module1
