#pragma once

#include <QByteArray>

namespace tiz::print {

// Windows metafiles (WMF, with or without the placeable header) become SVG
// through libwmf, so that Qt SVG draws them at any resolution.
class WmfConverter
{
public:
    static bool isMetafile(const QByteArray &bytes);
    // The SVG document; empty when libwmf cannot read the metafile.
    static QByteArray toSvg(const QByteArray &wmf);
};

}  // namespace tiz::print
