#pragma once

#include <QByteArray>
#include <QString>

namespace tiz::preview {

// Writes `bytes` to a file beside `path` that then replaces it, so a failed
// write leaves the old file as it was. False with the reason otherwise.
bool ReplaceFileWith(const QString &path, const QByteArray &bytes, QString &error);

// The name the save dialogs propose: the kind and the document number, with
// a path separator of the number made harmless.
QString ProposedExportName(const QString &kind, const QString &documentNumber);

}  // namespace tiz::preview
