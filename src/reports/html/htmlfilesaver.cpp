/*
 * Static helpers around writing a page. isPage decides whether a rendered page is worth writing,
 * mailFilePath and askSavePath choose the target, and write hands the text to
 * Module1::SaveTextToFile.
 */
#include "reports/html/htmlfilesaver.h"

#include "core/files/filehelpers.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>

namespace tiz::reports {

bool HtmlFileSaver::isPage(const QString &page)
{
    // Blanks at either end don't count, so a lone character such as " x " gives false.
    return page.trimmed().size() >= 2;
}

bool HtmlFileSaver::write(const QString &path, const QString &page, QString *error)
{
    return Module1::SaveTextToFile(path, page, error);
}

QString HtmlFileSaver::mailFilePath(const QString &kind)
{
    return ApplicationFolder::filePath(kind + QStringLiteral(".htm"));
}

QString HtmlFileSaver::askSavePath(const QString &initialPath)
{
    // The dialog adds the extension itself, so its replace question names
    // the file that is written.
    QString path = ui::saveFileName(QStringLiteral("Save document as html file"), QStringLiteral("HTML Files (*.htm)"),
                                    initialPath, QStringLiteral("htm"));
    // A cancelled dialog stays empty. "report" becomes "report.htm", while "report.html" keeps its
    // own suffix.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".htm");
    return path;
}

}  // namespace tiz::reports
