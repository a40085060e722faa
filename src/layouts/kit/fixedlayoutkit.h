#pragma once

#include "layouts/kit/layoutsettings.h"
#include "platform/db/value.h"
#include "platform/print/fixedlayoutcontext.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tiz::print {
class PagePicture;
class TextMeasurer;
}

namespace tiz::layouts {

// What every fixed layout of a document works with: the page state and
// display list of the context, the measurer, the kind's settings, and the
// records, page breaks, page-number line and number formats they share.
// Positions are offsets from the page origin (the left and top margins).
class FixedLayoutKit
{
public:
    static constexpr double RuleRight = 9750;  // documents' rules end here
    static constexpr double FooterHeight = 1940;

    FixedLayoutKit(print::FixedLayoutContext &context, const print::TextMeasurer &measurer,
                   const LayoutSettings &settings);

    print::FixedLayoutContext &context() { return m_context; }
    const LayoutSettings &settings() const { return m_settings; }
    const QString &kind() const { return m_settings.kind(); }

    // A text of a font group at (x, y); alignment 1 ends the text at x.
    void text(const LayoutFont &font, double x, double y, const QString &text, int alignment = 0);
    // The same with the boldness given.
    void text(const LayoutFont &font, double x, double y, const QString &text, int alignment, bool bold);
    // A black line; `collapsed` keeps its place with no length.
    void rule(double x1, double y1, double x2, double y2, double width, bool collapsed = false);

    double textWidth(const LayoutFont &font, const QString &text) const;
    double textHeight(const LayoutFont &font) const;  // of "A"
    // Row height of table rows: the height of "A" plus 100.
    double rowHeight(const LayoutFont &font) const { return textHeight(font) + 100; }

    // A row starting r rows below y0 moves to a new page when its bottom
    // plus one more row and 50 twips reach the bottom margin.
    bool rowBreakDue(double y0, int r, double rowHeight) const;
    // A footer block at y does not fit above the bottom margin.
    bool footerBreakDue(double y) const;
    // The next page of the document (page counters only).
    void nextPage();
    // "<title> # <number>      Page  <n>", 8 pt, right-aligned at 9600 on
    // the current page, in the colour of the block that opens the page.
    void pageNumberLine(std::int32_t color);
    QString pageNumberText() const;
    // Writes closing lines one pitch apart below y; a line that would reach
    // the bottom margin goes on at the top of a new page with its page-number
    // line. Gives the last line's y; `continued` tells whether a page began.
    double flowLines(const LayoutFont &font, const QStringList &lines, double y, double pitch,
                     std::int32_t pageNumberColor, bool &continued);
    QString title() const;  // Label6, the kind while absent

    // Number and date formats of the layouts.
    static QString price(const Value &value);
    static QString amount(const Value &value);
    static QString date(const Value &value);  // the day, its time of day left out
    static QString plain(const Value &value);    // Null prints nothing
    static QString number(const Value &value);   // standard numeric form
    static double numberOrZero(const Value &value);

    // The company logo's one-inch box at x (from the left margin), 15 twips
    // below the top margin, unless switch 7 turns it off; without a picture
    // the box stays empty.
    void placeLogo(double x);

    // The company logo of the headers; none when it could not be loaded.
    std::shared_ptr<const print::PagePicture> logo;

private:
    print::FixedLayoutContext &m_context;
    const print::TextMeasurer &m_measurer;
    const LayoutSettings &m_settings;
};

}  // namespace tiz::layouts
