#pragma once

#include "platform/print/pagedisplaylist.h"
#include "platform/print/paintscale.h"

#include <QSet>
#include <QStringList>

class QPainter;

namespace tiz::print {

// Paints pages of a display list on any surface: the preview's image at any
// zoom, a printer, a PDF writer or an image for JPEG export. The device's
// resolution turns twips into device units. Texts, then shapes, then
// pictures, then bar codes, each in list order. One painter serves one print
// run: a bar code the encoder refused or a picture that cannot be shown is
// reported once in problems(), not on every page.
class DisplayListPainter
{
public:
    void paintPage(QPainter &painter, const PageDisplayList &list, int page, double zoom);

    QStringList problems() const { return m_problems; }

    static void paintText(QPainter &painter, const PageTextItem &item, const PaintScale &scale);
    // Where paintText puts the gap before character `column` of a one-line
    // item, in device units: measured with the font and on the device it
    // paints with, so a caret there never stands on a letter.
    static double textColumnX(QPainter &painter, const PageTextItem &item, const PaintScale &scale,
                              qsizetype column);
    static void paintShape(QPainter &painter, const PageShapeItem &item, const PaintScale &scale);
    void paintImage(QPainter &painter, const PageImageItem &item, const PaintScale &scale);
    void paintBarCode(QPainter &painter, const PageBarCodeItem &item, const PaintScale &scale);

private:
    void report(const QString &problem);

    QSet<QString> m_reported;
    QStringList m_problems;
};

}  // namespace tiz::print
