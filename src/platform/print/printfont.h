#pragma once

#include <QFont>
#include <QString>

namespace tiz::print {

// A font as pages store it: face, size in points at 100 %, switches and the
// Windows character set (kept for the stored form; text is Unicode).
struct PrintFont
{
    QString name;
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0;

    // The Qt font at `size` points: a blank face is "Arial", and hinting is
    // off so that widths scale exactly with the size on every device.
    QFont toQFont(double zoom = 1.0) const;
};

}  // namespace tiz::print
