/*
 * Adapts a ReportPageLayout to the preview window's page source. Pages count only as far as the
 * layout has completed them, and painting a page beyond that first lays out up to it. Each page is
 * rendered into a single cached display list before the painter draws it. writePdf lays out
 * everything, then paints one PDF page per report page into a file that is replaced only when all
 * of it was written.
 */
#include "reports/wizard/print/reportpagesource.h"

#include "reports/wizard/print/reportpagelayout.h"
#include "reports/wizard/print/reportpagerenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tiz::reports {

ReportPageSource::ReportPageSource(std::unique_ptr<ReportPageLayout> layout) : m_layout(std::move(layout))
{
}

ReportPageSource::~ReportPageSource() = default;

int ReportPageSource::pageCount() const
{
    return m_layout->completedPages();
}

QSizeF ReportPageSource::pageSize() const
{
    return m_layout->pageSize();
}

bool ReportPageSource::layOutUntil(int page)
{
    return m_layout->layOutUntil(page);
}

bool ReportPageSource::layOutAll()
{
    return m_layout->layOutAll();
}

const print::PageDisplayList &ReportPageSource::displayList(int page)
{
    // Only the last requested page's list is kept; another page rebuilds it, and a page outside
    // 1..completedPages() yields an empty list that is still cached under that number.
    if (page != m_listPage) {
        m_list.clear();
        if (page >= 1 && page <= m_layout->completedPages())
            ReportPageRenderer::render(*m_layout, page, m_measurer, m_list);
        m_listPage = page;
    }
    return m_list;
}

void ReportPageSource::paintPage(QPainter &painter, int page, double zoom)
{
    // Laying out on demand lets the preview jump ahead; if reading stops short, the page stays
    // beyond completedPages() and is painted from an empty list.
    if (page > m_layout->completedPages())
        m_layout->layOutUntil(page);
    m_painter.paintPage(painter, displayList(page), page, zoom);
}

QString ReportPageSource::writePdf(const QString &path, const QString &title)
{
    if (!layOutAll())
        return QStringLiteral("The report's rows could not be read.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    const QSizeF size = pageSize();
    bool painted = true;
    {
        // The writer lives in this block so that it has finished with the file before the file is
        // committed or cancelled.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Izeziv"));
        // At 1440 dots per inch one device unit is one twip, the layout's unit, and dividing by 20
        // gives points. A wider-than-tall size is passed upright with Landscape, so 15840 by 12240
        // twips becomes 612 by 792 points, landscape.
        writer.setResolution(1440);
        const bool across = size.width() > size.height();
        const QSizeF upright = across ? size.transposed() : size;
        writer.setPageLayout(QPageLayout(QPageSize(upright / 20.0, QPageSize::Point),
                                         across ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        painted = painter.begin(&writer);
        for (int page = 1; painted && page <= pageCount(); ++page) {
            if (page > 1)
                painted = writer.newPage();
            if (painted)
                paintPage(painter, page, 1.0);
        }
        if (painter.isActive())
            painted = painter.end() && painted;
    }
    if (!painted) {
        file.cancelWriting();
        return QStringLiteral("The file %1 cannot be written.").arg(path);
    }
    if (!file.commit())
        return QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

}  // namespace tiz::reports
