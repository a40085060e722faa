/*
 * Turns a "description|pattern" filter string into the "description (patterns)" entries a Qt file
 * dialog takes, and adds a default extension to a returned file name.
 */
#include "controls/filefilter.h"

#include <QFileInfo>

namespace FileFilter {

QStringList entries(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read two at a time, so a trailing description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        const QString wanted = QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
        QString description = parts.at(i).trimmed();
        // The dialog reads the patterns from the last brackets of the entry:
        // brackets that already list them are written in the dialog's form.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Example: "Text (*.txt;*.log)|*.txt;*.log" keeps "Text" and gives "Text (*.txt *.log)"
        // rather than listing the patterns twice.
        if (open >= 0 && description.endsWith(QLatin1Char(')'))) {
            QString listed = description.mid(open + 1, description.size() - open - 2);
            listed.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QStringLiteral("*.*"), QStringLiteral("*"));
            if (QStringLiteral("(%1)").arg(listed.simplified()) == wanted)
                description = description.left(open).trimmed();
        }
        description += QLatin1Char(' ') + wanted;
        result << description;
    }
    return result;
}

QString dialogFilter(const QString &filter)
{
    return entries(filter).join(QStringLiteral(";;"));
}

QString withDefaultExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || extension.isEmpty())
        return path;
    const QString fileName = QFileInfo(path).fileName();
    // Only the file name is checked, so a point in a folder name does not count as an extension.
    if (!QFileInfo(fileName).suffix().isEmpty())
        return path;
    // A name that already ends in "." gets only the extension: "a." with "txt" gives "a.txt".
    return fileName.endsWith(QLatin1Char('.')) ? path + extension : path + QLatin1Char('.') + extension;
}

}  // namespace FileFilter
