/*
 * Holds the file helpers the preview exports share: an all-or-nothing write through QSaveFile, and
 * a proposed name built from the kind and the document number.
 */
#include "preview/export/exportfile.h"

#include <QSaveFile>

namespace tiz::preview {

bool ReplaceFileWith(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    // A short write and a failed commit both report the file's error text; cancelWriting then
    // discards the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

QString ProposedExportName(const QString &kind, const QString &documentNumber)
{
    QString name = kind + documentNumber;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

}  // namespace tiz::preview
