#pragma once

#include <QImage>
#include <QWidget>

namespace tiz::preview {

// The shown page: a picture drawn once per page or zoom change, with a gap
// of the page's margins around it. Scrolling moves the widget, never
// redraws the picture.
class PageCanvas : public QWidget
{
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    void setPage(QImage image, QSize gap);
    const QImage &image() const { return m_image; }
    QSize gap() const { return m_gap; }
    // Where the page stands inside the canvas.
    QRect pageRect() const { return QRect(QPoint(m_gap.width(), m_gap.height()), m_image.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QSize m_gap;
};

}  // namespace tiz::preview
