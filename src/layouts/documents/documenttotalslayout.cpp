/*
 * Lays out the totals block at the foot of a document in two passes that both start from
 * LayoutTop. PrintTotalsCaptions first breaks the page when the footer is due, then prints the
 * Comments caption, each line's caption and the block's two rules. PrintTotalsValues prints each
 * line's value at its valueRight, then the wrapped comment, whose height decides where the closing
 * rule goes. One static table drives both passes, so a line's switch, zero test and receipt offset
 * hide or move its caption and its value alike.
 */
#include "layouts/documents/documenttotalslayout.h"

#include "core/values/fieldvalues.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocument.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/kit/textwrapping.h"
#include "reports/pagevalues.h"

#include <cmath>

namespace tiz::layouts {

namespace documenttotals_detail {

enum class Shown { Amount, Percent, Rate };

struct TotalsLine
{
    int label;
    const char *caption;
    double captionX;
    const char *column;  // nullptr: the amount paid
    Shown shown;
    double valueRight;
    double offset;
    double receiptOffset;  // below 0: not on a receipt
    int hiddenBy;          // switch that hides the line when it is 1; -1: none
    bool blankWhenZero;
};

// On a receipt only Total has a receiptOffset, so a receipt's block shows Comments and Total, with
// Total at 285 instead of 1225. Tax and its rate share switch 13, and Tax2 and its rate share
// switch 8. Label 32 is the same label the item table's Tax column uses.
const TotalsLine kTotalsLines[] = {
    {11, "Discount %:", 4800, "DiscountProc", Shown::Percent, 7000, 50, -1, -1, true},
    {12, "Discount:", 7185, "Discount", Shown::Amount, 9750, 50, -1, -1, true},
    {13, "Sub Total:", 7185, "Subtotal", Shown::Amount, 9750, 285, -1, -1, false},
    {14, "Shipping:", 7185, "Shipping", Shown::Amount, 9750, 520, -1, 14, false},
    {32, "Tax:", 7185, "Tax", Shown::Amount, 9750, 755, -1, 13, false},
    {15, "Tax Rate %:", 4800, "TaxRate", Shown::Rate, 7000, 755, -1, 13, true},
    {23, "Tax2:", 7185, "Tax2", Shown::Amount, 9750, 990, -1, 8, false},
    {24, "Tax2 Rate %:", 4800, "TaxRate2", Shown::Rate, 7000, 990, -1, 8, true},
    {17, "Total:", 7185, "Total", Shown::Amount, 9750, 1225, 285, 9, false},
    {19, "Paid Amount:", 7000, nullptr, Shown::Amount, 9750, 1460, -1, 3, false},
    {18, "Balance Due:", 7000, "BalanceDue", Shown::Amount, 9750, 1695, -1, 4, false},
};

constexpr int kCommentsLabel = 20;
constexpr const char *kCommentsCaption = "Comments:";

constexpr double kCommentWidth = 4400;
constexpr double kCommentBudgetWidth = 8800;

QString shownValue(const Value &value, Shown shown)
{
    switch (shown) {
    case Shown::Percent:
        // Up to 15 significant digits with a " %" suffix, e.g. 12.5 prints "12.5 %".
        return QString::number(FixedLayoutKit::numberOrZero(value), 'g', 15) + QStringLiteral(" %");
    case Shown::Rate:
        return reports::PageValues::taxRate(value);
    case Shown::Amount:
        break;
    }
    return FixedLayoutKit::amount(value);
}

}  // namespace documenttotals_detail

DocumentTotalsLayout::DocumentTotalsLayout(FixedLayoutKit &kit, const FixedDocument &document)
    : m_kit(kit), m_document(document)
{
}

std::optional<QString> DocumentTotalsLayout::defaultCaption(const DocumentLayoutKind &kind, int n)
{
    using namespace documenttotals_detail;
    // Comments (label 20) is answered before the table is searched; on a receipt, any line without
    // a receiptOffset gives nothing.
    if (n == kCommentsLabel)
        return QString::fromLatin1(kCommentsCaption);
    for (const TotalsLine &line : kTotalsLines)
        if (line.label == n && !(kind.isReceipt() && line.receiptOffset < 0))
            return QString::fromLatin1(line.caption);
    return std::nullopt;
}

void DocumentTotalsLayout::PrintTotalsCaptions()
{
    using namespace documenttotals_detail;
    print::FixedLayoutContext &context = m_kit.context();
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(4);
    if (m_kit.footerBreakDue(context.LayoutTop)) {
        m_kit.nextPage();
        m_kit.pageNumberLine(font.color);
    }
    // y is read only after the possible page break.
    const double y = context.LayoutTop;
    const bool receipt = m_document.kind->isReceipt();
    m_kit.text(font, 0, y + 50, settings.label(kCommentsLabel, QLatin1String(kCommentsCaption)), 0, true);
    for (const TotalsLine &line : kTotalsLines) {
        if (receipt && line.receiptOffset < 0)
            continue;
        // line.column is read only when blankWhenZero holds, and the Paid line, the one without a
        // column, has it false. The caption tests the header's value, as the value pass does.
        const bool hidden = (line.hiddenBy >= 0 && settings.switchIsOne(line.hiddenBy))
                            || (line.blankWhenZero
                                && FixedLayoutKit::numberOrZero(m_document.header.value(QLatin1String(line.column))) == 0);
        const QString text = hidden ? QString() : settings.label(line.label, QLatin1String(line.caption));
        m_kit.text(font, line.captionX, y + (receipt ? line.receiptOffset : line.offset), text, 0, true);
    }
    m_kit.rule(0, y, FixedLayoutKit::RuleRight, y, 2);
    // The lower rule runs only under the value side, from 7000 to the right, BlockHeight below the
    // top.
    m_kit.rule(7000, y + BlockHeight, FixedLayoutKit::RuleRight, y + BlockHeight, 2);
}

void DocumentTotalsLayout::PrintTotalsValues()
{
    using namespace documenttotals_detail;
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(4);
    const double y = m_kit.context().LayoutTop;
    const bool receipt = m_document.kind->isReceipt();
    // The values first: a comment that runs over the page leaves them on
    // the block's own page.
    for (const TotalsLine &line : kTotalsLines) {
        if (receipt && line.receiptOffset < 0)
            continue;
        const Value value = line.column ? m_document.header.value(QLatin1String(line.column))
                                        : Value(FixedLayoutKit::numberOrZero(m_document.paid));
        const bool hidden = (line.hiddenBy >= 0 && settings.switchIsOne(line.hiddenBy))
                            || (line.blankWhenZero && FixedLayoutKit::numberOrZero(value) == 0);
        m_kit.text(font, line.valueRight, y + (receipt ? line.receiptOffset : line.offset),
                   hidden ? QString() : shownValue(value, line.shown), 1);
    }
    const double closing = placeComment(y);
    // The closing rule sits where placeComment says the block ends, which can be on a later page.
    m_kit.rule(0, closing, FixedLayoutKit::RuleRight, closing, 2);
}

double DocumentTotalsLayout::placeComment(double y)
{
    using namespace documenttotals_detail;
    const LayoutFont font = m_kit.settings().font(5);
    const QString marked =
        TextWrapping::markBreaks(Module1::FieldText(m_document.header.value(QStringLiteral("Comments"))).toText());
    // The short path needs the marked text to fit 4400 wide on one line with no '|' mark; it then
    // prints at y + 450 and the block keeps its fixed height.
    if (m_kit.textWidth(font, marked) <= kCommentWidth && !marked.contains(QLatin1Char('|'))) {
        m_kit.text(font, 0, y + 450, marked);
        return y + BlockHeight;
    }
    const double pitch = m_kit.textHeight(font) + 60;
    const long alWidth = std::lround(m_kit.textWidth(font, QStringLiteral("Al")));
    // The line budget is a character count: 8800 over the width of "Al", e.g. 8800 / 160 = 55; a
    // zero width falls back to the text's length.
    const int budget = alWidth > 0 ? int(std::lround(kCommentBudgetWidth) / alWidth) : int(marked.size());
    const QStringList lines = TextWrapping::comment(marked, budget);

    bool continued = false;
    const double lineY = m_kit.flowLines(font, lines, y, pitch, m_kit.settings().font(4).color, continued);
    if (continued)
        return lineY + pitch + 200;
    const double height = std::round(double(lines.size() + 1) * pitch);
    // Otherwise the height counts one spare line: five lines at pitch 240 give 1440. Only a height
    // beyond BlockHeight moves the end below it, plus 200.
    return height > BlockHeight ? y + height + 200 : y + BlockHeight;
}

}  // namespace tiz::layouts
