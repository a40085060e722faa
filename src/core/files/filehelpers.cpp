/*
 * Path splitting that refuses a bare name, the temporary folder, and text files saved whole or not
 * at all and read back with CR LF line ends.
 */
#include "core/files/filehelpers.h"

#include "platform/text/legacytext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace Module1 {

namespace {

void requireSeparator(const QString &path)
{
    // Native separators become '/' first; "b.zip" throws while "./b.zip" passes.
    if (!QDir::fromNativeSeparators(path).contains(QLatin1Char('/')))
        throw std::invalid_argument("The path holds no folder: " + path.toStdString());
}

}  // namespace

QString FileNameOf(const QString &path)
{
    requireSeparator(path);
    return QFileInfo(path).fileName();
}

QString FolderOf(const QString &path)
{
    requireSeparator(path);
    return QFileInfo(path).path();
}

QString TempFolder()
{
    QString folder = QDir::tempPath();
    // "/tmp" gives "/tmp/"; one already ending in '/' stays.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool SaveTextToFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // the old file.
    if (file.open(QIODevice::WriteOnly)) {
        file.write((text + QStringLiteral("\r\n")).toUtf8());
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

QString ReadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    QStringList lines = tiz::decodeUtf8OrLatin1(bytes).split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece, dropped so it adds no empty line: "a\r\nb\n"
    // gives "a\r\nb\r\n".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString result;
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        result += line + QStringLiteral("\r\n");
    }
    return result;
}

}  // namespace Module1
