/*
 * Measures text with Qt font metrics on a 1×1 image whose resolution is set so that every width
 * and height comes back in twips. Each call builds fresh metrics for the given font.
 */
#include "platform/print/fontmetricsmeasurer.h"

#include <QFontMetricsF>

namespace tiz::print {

namespace {
constexpr int twipsPerMetre = 56693;  // 1440 per inch
}

FontMetricsMeasurer::FontMetricsMeasurer() : m_device(1, 1, QImage::Format_RGB32)
{
    // QImage takes its resolution only as dots per metre, so 1440 per inch is given in that unit.
    m_device.setDotsPerMeterX(twipsPerMetre);
    m_device.setDotsPerMeterY(twipsPerMetre);
}

double FontMetricsMeasurer::textWidth(const PrintFont &font, QStringView text) const
{
    return QFontMetricsF(font.toQFont(), &m_device).horizontalAdvance(text.toString());
}

double FontMetricsMeasurer::lineHeight(const PrintFont &font) const
{
    return QFontMetricsF(font.toQFont(), &m_device).height();
}

}  // namespace tiz::print
