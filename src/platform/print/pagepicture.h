#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

namespace tiz::print {

// A picture of a page: a raster image (BMP, GIF, JPEG, ICO, PNG through Qt's
// readers) or a Windows metafile, drawn as the vector drawing it is.
class PagePicture
{
public:
    ~PagePicture();
    // Nothing when the file cannot be read or is no picture.
    static std::shared_ptr<const PagePicture> load(const QString &path);
    static std::shared_ptr<const PagePicture> fromBytes(const QByteArray &bytes);
    // Nothing for a null image.
    static std::shared_ptr<const PagePicture> fromImage(const QImage &image);

    // Stretches the picture into `box` (device units of the painter).
    void draw(QPainter &painter, const QRectF &box) const;
    bool isVector() const { return m_svg != nullptr; }

private:
    PagePicture() = default;

    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
};

}  // namespace tiz::print
