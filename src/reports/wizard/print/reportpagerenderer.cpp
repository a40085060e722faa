/*
 * Turns one stored page of a ReportPageLayout into display-list items. For each band it walks the
 * band's section controls in design order: line controls become horizontal rules, and other
 * visible controls become text items. Each text is either the band's next stored text or the
 * control's caption with %p and %d filled in. Positions are design offsets shifted right by the
 * left margin and down by the band's top.
 */
#include "reports/wizard/print/reportpagerenderer.h"

#include "platform/print/pagedisplaylist.h"
#include "platform/print/pageitemfont.h"
#include "platform/print/textmeasurer.h"
#include "reports/wizard/print/reportpagelayout.h"

namespace tiz::reports {

namespace reportpagerenderer_detail {

// Returns the longest prefix of text that measures within width, cutting one character at a time
// from the end; text that already fits comes back unchanged, and it ends empty when not even one
// character fits.
QString fittedText(const print::TextMeasurer &measurer, const print::PrintFont &font, QString text,
                   double width)
{
    if (measurer.textWidth(font, text) <= width)
        return text;
    while (!text.isEmpty() && measurer.textWidth(font, text) > width)
        text.chop(1);
    return text;
}

}  // namespace reportpagerenderer_detail

void ReportPageRenderer::render(const ReportPageLayout &layout, int page, const print::TextMeasurer &measurer,
                                print::PageDisplayList &list)
{
    const ReportStoredPage &stored = layout.page(page);
    const QList<ReportSection> &sections = layout.design().report.sections();
    const double left = layout.geometry().margin;
    const QString pageNumber = QString::number(page);
    for (const ReportStoredPage::Band &band : stored.bands) {
        // A band's bound texts are stored one after another from firstText, so each visible bound
        // control with a data field takes the next one in control order; counting bound controls
        // differently here would give every later box of the band the wrong text.
        std::uint32_t next = band.firstText;
        for (const ReportControl &control : sections[band.section].controls) {
            if (!control.visible)
                continue;
            const double top = band.top + control.top;
            if (control.kind == ReportControl::Line) {
                print::PageShapeItem rule;
                rule.x1 = left + control.left;
                rule.x2 = left + control.left + control.width;
                rule.y1 = rule.y2 = top;
                rule.page = page;
                list.addShape(rule);
                continue;
            }
            QString text;
            // Unbound captions get %p replaced by the page number and %d by the layout's date
            // text, so a caption "%p" on page 3 shows "3".
            if (control.isBound() && !control.dataField.isEmpty())
                text = stored.text(next++).toString();
            else
                text = QString(control.caption)
                           .replace(QLatin1String("%p"), pageNumber)
                           .replace(QLatin1String("%d"), layout.dateText());
            if (control.clipped)
                text = reportpagerenderer_detail::fittedText(measurer, control.font, text, control.width);
            print::PageTextItem item;
            print::setItemFont(item, control.font);
            item.left = left + control.left;
            item.top = top;
            item.width = control.width;
            item.height = control.height;
            item.alignment = control.alignment;
            item.text = text;
            item.page = page;
            list.addText(item);
        }
    }
}

}  // namespace tiz::reports
