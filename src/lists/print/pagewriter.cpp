/*
 * Paints a display list's pages 1 through lastPage in order onto a paged device, or into a Letter
 * PDF through that same path. Each method returns the empty text on success and a message on the
 * first failure.
 */
#include "lists/print/pagewriter.h"

#include "platform/print/displaylistpainter.h"
#include "platform/print/pagedisplaylist.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tiz::lists {

QString PageWriter::toDevice(const print::PageDisplayList &list, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The printer cannot be opened.");
    print::DisplayListPainter pages;
    for (int page = 1; page <= list.lastPage(); ++page) {
        // A new page only between pages, because the device already stands on its first page after
        // begin.
        if (page > 1 && !device.newPage())
            return QStringLiteral("The printer refused a new page.");
        pages.paintPage(painter, list, page, 1.0);
    }
    if (!painter.end())
        return QStringLiteral("The printer did not take the pages.");
    return {};
}

QString PageWriter::toPdf(
    const print::PageDisplayList &list, const QString &path, const QString &title)
{
    // Into a temporary file first: a failed run keeps an earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    QString problem;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Izeziv"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 1440 dots per inch one device unit is one twip, the unit the layout uses, so pages
        // paint at scale 1.0 with no margins.
        writer.setResolution(1440);
        problem = toDevice(list, writer);
    }
    // The writer's scope has already closed here, so the PDF is finished before the file is
    // cancelled or committed.
    if (!problem.isEmpty()) {
        file.cancelWriting();
        return problem;
    }
    if (!file.commit())
        return QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

} // namespace tiz::lists
