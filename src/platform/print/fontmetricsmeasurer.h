#pragma once

#include "platform/print/textmeasurer.h"

#include <QImage>

namespace tiz::print {

// Measures with the installed fonts' outlines (no hinting), as if on a device
// of 1440 dots per inch, so one device unit is one twip.
class FontMetricsMeasurer : public TextMeasurer
{
public:
    FontMetricsMeasurer();
    double textWidth(const PrintFont &font, QStringView text) const override;
    double lineHeight(const PrintFont &font) const override;

private:
    QImage m_device;
};

}  // namespace tiz::print
