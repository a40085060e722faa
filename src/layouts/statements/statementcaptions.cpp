/*
 * Places the six column captions of the statement table and defines the dividers between its
 * columns. Each caption entry gives a settings label number, a default text, x, alignment and the
 * switch that hides it. A hidden caption is placed as empty text, and the Vendor kind titles the
 * number column "Receipt #" while any other kind gets "Invoice #".
 */
#include "layouts/statements/statementcaptions.h"

#include "layouts/kit/fixedlayoutkit.h"

namespace tiz::layouts {

namespace statementcaptions_detail {

struct Caption
{
    int label;
    const char *text;  // nullptr: the number column's, by kind
    double x;
    int alignment;
    int hiddenBy;  // -1: always shown
};

const Caption kCaptions[] = {
    {30, "Date", 100, 0, -1},        {31, nullptr, 2200, 1, 0},       {32, "Comment", 2550, 0, 4},
    {33, "Total", 5260, 0, -1},      {34, "Paid Amount", 6750, 0, 1}, {35, "Balance Due", 8200, 0, 2},
};

}  // namespace statementcaptions_detail

const QList<StatementCaptions::Divider> &StatementCaptions::dividers()
{
    // Each divider's switch matches the caption on its left: 0 for the number, 4 for Comment and 1
    // for Paid Amount.
    static const QList<Divider> all{{1250, -1}, {2450, 0}, {5160, 4}, {6600, -1}, {8100, 1}};
    return all;
}

StatementCaptions::StatementCaptions(FixedLayoutKit &kit) : m_kit(kit) {}

void StatementCaptions::place(double y, bool alwaysBold)
{
    using namespace statementcaptions_detail;
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = alwaysBold ? settings.font(3) : captionFont(settings);
    const QString numberCaption = m_kit.kind() == QLatin1String("Vendor") ? QStringLiteral("Receipt #")
                                                                           : QStringLiteral("Invoice #");
    for (const Caption &caption : kCaptions) {
        const bool hidden = caption.hiddenBy >= 0 && settings.switchIsOne(caption.hiddenBy);
        const QString text =
            hidden ? QString()
                   : settings.label(caption.label, caption.text ? QLatin1String(caption.text) : numberCaption);
        // Bold when the first page forces it, otherwise as group 3 is configured.
        m_kit.text(font, caption.x, y, text, caption.alignment, alwaysBold || font.font.bold);
    }
}

LayoutFont StatementCaptions::titleFont(const LayoutSettings &settings)
{
    return settings.font(1, 14, true);
}

LayoutFont StatementCaptions::captionFont(const LayoutSettings &settings)
{
    return settings.font(3, 10, true);
}

}  // namespace tiz::layouts
