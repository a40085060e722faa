/*
 * Draws a module string as bars, on screen through paintEvent and into an image through render,
 * both by paintBars, so the image matches the screen; setModules stores the string and POSTNET
 * switch and schedules a repaint.
 */
#include "templates/labels/labelsample.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace tiz::templates {

namespace labelsample_detail {
constexpr double kTwipsPerPixel = 15.0;
}

LabelSample::LabelSample(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void LabelSample::setModules(const QString &modules, bool postnet)
{
    m_modules = modules;
    m_postnet = postnet;
    update();
}

int LabelSample::moduleTwips(int pictureTwips, qsizetype modules)
{
    // Truncates: 3000 twips and 95 modules give 31 each, leaving 55 twips empty on the right; no
    // modules give 0.
    return modules > 0 ? int(pictureTwips / modules) : 0;
}

QImage LabelSample::render() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    paintBars(painter);
    return image;
}

void LabelSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBars(painter);
}

void LabelSample::paintBars(QPainter &painter) const
{
    using labelsample_detail::kTwipsPerPixel;
    if (m_modules.isEmpty())
        return;
    // POSTNET counts each character twice, so every bar is followed by a gap as wide.
    const qsizetype count = m_postnet ? 2 * m_modules.size() : m_modules.size();
    const int module = moduleTwips(int(std::lround(width() * kTwipsPerPixel)), count);
    auto pixel = [](double twips) { return std::round(twips / kTwipsPerPixel); };
    const double h = height();
    for (qsizetype i = 0; i < m_modules.size(); ++i) {
        const qsizetype at = m_postnet ? 2 * i : i;
        // Each module starts a twip in and is at least a pixel wide.
        const double left = pixel(double(module) * double(at) + 1);
        const double right = std::max(left + 1, pixel(double(module) * double(at + 1)));
        if (m_postnet) {
            const double top = m_modules[i] == u'1' ? 0 : std::round(h / 2);
            painter.fillRect(QRectF(left, top, right - left, h - top), Qt::black);
        } else {
            painter.fillRect(QRectF(left, 0, right - left, h), m_modules[i] == u'1' ? Qt::black : Qt::white);
        }
    }
}

}  // namespace tiz::templates
