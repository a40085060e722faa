#pragma once

#include <QString>

class QLabel;

namespace tiz::db {
class Recordset;
}

// Files and pictures in long binary fields (the item picture). None of these
// updates the row: the caller updates or cancels it.
namespace Module1 {

// Stores the file's bytes in the field of the current row; False when there
// is no such file, no current row, or reading or storing fails.
bool LoadFileToField(const QString &filePath, tiz::db::Recordset &rows, const QString &fieldName);
// Stores the label's picture (as a bitmap) in the field; False when the label
// shows no picture or there is no current row.
bool SavePictureToField(const QLabel &picture, tiz::db::Recordset &rows, const QString &fieldName);
// Shows the field's picture in the label. A field of 2 bytes or fewer clears
// the picture and gives False; Null, no current row or bytes that are no
// picture give False and leave the label as it was.
bool LoadPictureFromField(QLabel &picture, tiz::db::Recordset &rows, const QString &fieldName);

}  // namespace Module1
