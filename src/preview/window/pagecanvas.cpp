/*
 * Holds one rendered page image and paints it inset by a gap; the widget sizes itself to fit both.
 */
#include "preview/window/pagecanvas.h"

#include <QPainter>

namespace tiz::preview {

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picDoc"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PageCanvas::setPage(QImage image, QSize gap)
{
    m_image = std::move(image);
    m_gap = gap;
    // The gap counts on both sides: an 816 x 1056 image with a 47 x 47 gap makes the widget 910 x
    // 1150.
    setFixedSize(m_image.width() + 2 * gap.width(), m_image.height() + 2 * gap.height());
    update();
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(pageRect().topLeft(), m_image);
}

}  // namespace tiz::preview
