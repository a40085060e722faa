#pragma once

class QPainter;

namespace tiz::print {

// Twips to device units of a painter's device at a zoom.
struct PaintScale
{
    double zoom = 1.0;
    double dpi = 96;  // of the device

    static PaintScale of(const QPainter &painter, double zoom);
    // Device units per twip, zoom included.
    double perTwip() const { return dpi / 1440.0 * zoom; }
    double device(double twips) const { return twips * perTwip(); }
};

}  // namespace tiz::print
