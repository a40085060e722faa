/*
 * Reads and writes .dts files. write() wraps each record in quotes, ends it with CR LF, and goes
 * through QSaveFile so the target is replaced only when commit succeeds. read() reverses this into
 * template text with CR LF before every record, which is the form ScreenTemplateText::read splits.
 */
#include "templates/screen/screentemplatefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tiz::templates {

bool ScreenTemplateFile::write(const QString &path, const QStringList &records, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes;
    for (const QString &record : records)
        bytes += '"' + record.toUtf8() + "\"\r\n";
    // A short write or a failed commit leaves the old file in place; the error comes from the save
    // file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> ScreenTemplateFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString content = utf8.decode(bytes);
    // The stateless decoder flags invalid UTF-8. The whole file is then reread as Latin-1, which
    // maps each byte to one character and cannot fail.
    if (utf8.hasError())
        content = QString::fromLatin1(bytes);  // files of the older program are ANSI
    QString text;
    for (QString line : content.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // This also drops the empty piece after the final line break, and any line such as "\"\""
        // that holds no record.
        if (line.size() <= 3)
            continue;
        // mid(1, size - 2) drops the opening quote and the last character, taken to be the closing
        // quote.
        if (line.startsWith(QLatin1Char('"')))
            line = line.mid(1, line.size() - 2);
        text += QStringLiteral("\r\n") + line;
    }
    return text;
}

}  // namespace tiz::templates
