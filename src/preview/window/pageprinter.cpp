/*
 * Prints a range of pages from a page source as a single printer job and reports in words why it
 * failed.
 */
#include "preview/window/pageprinter.h"

#include "preview/window/pagesource.h"

#include <QPainter>
#include <QPrinter>

namespace tiz::preview {

bool PrintPageRange(QPrinter &printer, PageSource &pages, int from, int to, QString &error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("The printer could not start the print job.");
        return false;
    }
    for (int page = from; page <= to; ++page) {
        // Every page after the first starts a new sheet; printing 2 to 4, a failed new page before
        // page 3 reports that the printer stopped after page 2.
        if (page > from && !printer.newPage()) {
            painter.end();
            error = QStringLiteral("The printer stopped after page %1 of the print job.").arg(page - 1);
            return false;
        }
        pages.paintPage(painter, page, 1.0);
    }
    if (!painter.end()) {
        error = QStringLiteral("The printer could not finish the print job.");
        return false;
    }
    return true;
}

}  // namespace tiz::preview
