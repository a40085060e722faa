/*
 * Loads page pictures from files or bytes and draws them stretched into a box. Bytes with a
 * metafile header are converted to SVG and kept as a vector renderer. Anything else goes through
 * Qt's image readers and is kept as a raster image. A failure at any step yields no picture.
 */
#include "platform/print/pagepicture.h"

#include "platform/print/wmfconverter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace tiz::print {

PagePicture::~PagePicture() = default;

std::shared_ptr<const PagePicture> PagePicture::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return fromBytes(file.readAll());
}

std::shared_ptr<const PagePicture> PagePicture::fromImage(const QImage &image)
{
    if (image.isNull())
        return nullptr;
    // The constructor is private, so the shared pointer is made with new rather than make_shared.
    std::shared_ptr<PagePicture> picture(new PagePicture);
    picture->m_image = image;
    return picture;
}

std::shared_ptr<const PagePicture> PagePicture::fromBytes(const QByteArray &bytes)
{
    std::shared_ptr<PagePicture> picture(new PagePicture);
    // Metafiles are checked first; only bytes without a metafile header reach the image readers.
    if (WmfConverter::isMetafile(bytes)) {
        const QByteArray svg = WmfConverter::toSvg(bytes);
        if (svg.isEmpty())
            return nullptr;
        picture->m_svg = std::make_unique<QSvgRenderer>(svg);
        // A renderer that cannot parse the converted SVG is invalid, and then no picture is
        // returned.
        if (!picture->m_svg->isValid())
            return nullptr;
        return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader picks the format from the bytes' content, since a buffer has no file name.
    QImageReader reader(&buffer);
    picture->m_image = reader.read();
    if (picture->m_image.isNull())
        return nullptr;
    return picture;
}

void PagePicture::draw(QPainter &painter, const QRectF &box) const
{
    if (m_svg) {
        // The SVG renderer scales the drawing into the box itself, at the device's resolution.
        m_svg->render(&painter, box);
        return;
    }
    // save and restore keep the smoothing hint from reaching elements painted later with the same
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, m_image);
    painter.restore();
}

}  // namespace tiz::print
