/*
 * Lays out a document's item table: a ruled head of six column captions, then one row per detail
 * line. Each description is wrapped onto extra text rows, and the table breaks to a new page with
 * a repeated head whenever the kit says a row no longer fits. The row switches are read once in
 * the constructor. m_y0 is the top of the rows on the current page and m_r the count of text rows
 * placed since, so a row's y is m_y0 + 50 + m_r * m_rowHeight. PrintDocItems starts at LayoutTop
 * and leaves it under the last row.
 */
#include "layouts/documents/documentitemslayout.h"

#include "core/values/fieldvalues.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocument.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/kit/textwrapping.h"

namespace tiz::layouts {

namespace documentitems_detail {

struct ItemColumn
{
    int label;
    const char *caption;
    double captionX;
    int hiddenBy;  // the switch that empties the column; -1: none
};

const ItemColumn kItemColumns[] = {
    {30, "Product Code:", 45, 0},  {31, "Description:", 2100, -1}, {32, "Tax:", 5595, 1},
    {33, "Quantity:", 6285, -1},   {34, "Price:", 7410, -1},         {35, "Extention:", 8580, 2},
};

struct ItemDivider
{
    double x;
    int collapsedBy;  // -1: never
};

// Each divider goes with the column it collapses with: 1515 with the codes (switch 0), 5550 with
// Tax (1), 8490 with the extension (2).
const ItemDivider kItemDividers[] = {{1515, 0}, {5550, 1}, {6210, -1}, {7245, -1}, {8490, 2}};

constexpr double kFirstHeadTop = 3800;
constexpr double kFurtherHeadTop = 250;
constexpr double kFurtherRowsTop = 650;

}  // namespace documentitems_detail

DocumentItemsLayout::DocumentItemsLayout(FixedLayoutKit &kit, const FixedDocument &document)
    : m_kit(kit), m_document(document)
{
    const LayoutSettings &settings = kit.settings();
    m_switches.noCodes = settings.switchIsOne(0);
    m_switches.noTax = settings.switchIsOne(1);
    m_switches.noExtension = settings.switchIsOne(2);
    // Only the dividers switch is read with switchIsSet; the others use switchIsOne.
    m_switches.noDividers = settings.switchIsSet(5);
    m_switches.noRowRules = settings.switchIsOne(6);
    m_switches.useComments = settings.switchIsOne(10);
}

bool DocumentItemsLayout::columnHidden(int bySwitch) const
{
    switch (bySwitch) {
    case 0: return m_switches.noCodes;
    case 1: return m_switches.noTax;
    case 2: return m_switches.noExtension;
    // Any other index, including -1, hides nothing.
    default: return false;
    }
}

void DocumentItemsLayout::placeCaptions(double y)
{
    using namespace documentitems_detail;
    const LayoutFont font = m_kit.settings().font(3, true);
    for (const ItemColumn &column : kItemColumns) {
        const bool hidden = columnHidden(column.hiddenBy);
        // A hidden column still gets a text call, with the empty string, instead of being skipped.
        const QString text = hidden ? QString() : m_kit.settings().label(column.label, QLatin1String(column.caption));
        m_kit.text(font, column.captionX, y, text);
    }
}

void DocumentItemsLayout::placeHeadRules(double top, double bottom)
{
    m_kit.rule(0, top, FixedLayoutKit::RuleRight, top, 2);
    m_kit.rule(0, bottom, FixedLayoutKit::RuleRight, bottom, 2);
    placeDividers(top, bottom, 2);
}

void DocumentItemsLayout::placeDividers(double top, double bottom, double width)
{
    using namespace documentitems_detail;
    for (const ItemDivider &divider : kItemDividers) {
        const bool collapsed = columnHidden(divider.collapsedBy);
        // All five dividers are drawn every time; the divider of a hidden column is passed as
        // collapsed.
        m_kit.rule(divider.x, top, divider.x, bottom, width, collapsed);
    }
}

std::optional<QString> DocumentItemsLayout::defaultCaption(int n)
{
    // The switches are not consulted: a caption is returned even for a column they hide.
    for (const documentitems_detail::ItemColumn &column : documentitems_detail::kItemColumns)
        if (column.label == n)
            return QString::fromLatin1(column.caption);
    return std::nullopt;
}

void DocumentItemsLayout::firstPageHead()
{
    using namespace documentitems_detail;
    placeCaptions(kFirstHeadTop + 100);
    placeHeadRules(kFirstHeadTop, kFirstHeadTop + 400);
}

void DocumentItemsLayout::PrintDocPageHead()
{
    using namespace documentitems_detail;
    placeCaptions(kFurtherHeadTop + 50);
    m_kit.pageNumberLine(m_kit.settings().font(3).color);
    placeHeadRules(kFurtherHeadTop, kFurtherRowsTop);
    m_kit.context().LayoutTop = kFurtherRowsTop;
}

QString DocumentItemsLayout::descriptionOf(const LayoutRow &row, bool serial) const
{
    const Value stored = row.value(serial ? QStringLiteral("DescriptionS") : QStringLiteral("Description"));
    QString text = Module1::FieldText(stored).toText().trimmed();
    if (m_switches.useComments) {
        const QString comments = Module1::FieldText(row.value(QStringLiteral("ItemComments"))).toText();
        // When switch 10 is on and ItemComments is not blank, the comments replace the description
        // untrimmed; e.g. Description "  Bolt " with comments "Steel bolt" prints "Steel bolt".
        if (!comments.trimmed().isEmpty())
            text = comments;
    }
    return text;
}

void DocumentItemsLayout::breakPageIfDue()
{
    using namespace documentitems_detail;
    if (!m_kit.rowBreakDue(m_y0, m_r, m_rowHeight))
        return;
    m_kit.nextPage();
    PrintDocPageHead();
    // Rows on the new page count from its rows' top, so m_r restarts at 0.
    m_y0 = kFurtherRowsTop;
    m_r = 0;
}

void DocumentItemsLayout::PrintDocItems()
{
    // With no lines nothing is drawn and LayoutTop is left as it was.
    if (m_document.lines.empty())
        return;
    const Value serialized = m_document.header.value(QStringLiteral("Serialized"));
    // Serial descriptions are used only for kinds with serialFromHeader, and only when Serialized
    // reads as true either as text or as a bool.
    const bool serial = m_document.kind->serialFromHeader
                        && (core::DocumentPrintSection::readsAsTrue(serialized.toText())
                            || serialized.toBool());
    const LayoutFont font = m_kit.settings().font(6, true);
    m_rowHeight = m_kit.rowHeight(font);
    m_y0 = m_kit.context().LayoutTop;
    m_r = 0;
    for (const LayoutRow &row : m_document.lines)
        placeRow(row, serial, font);
    m_kit.context().LayoutTop = m_y0 + m_r * m_rowHeight;
}

void DocumentItemsLayout::placeRow(const LayoutRow &row, bool serial, const LayoutFont &font)
{
    const bool noCodes = m_switches.noCodes;
    const bool noDividers = m_switches.noDividers;
    // Without codes the description starts at 75 and may wrap to 5500 wide, instead of 4000 wide
    // from 1575.
    const double descriptionX = noCodes ? 75 : 1575;
    const QStringList lines = TextWrapping::description(
        descriptionOf(row, serial), noCodes ? 5500 : 4000,
        [&](const QString &text) { return m_kit.textWidth(font, text); });

    // Only the first text row carries the code, tax, quantity, price and extension. Continuation
    // rows print the description alone and each checks for a page break, so a long description may
    // split across pages.
    breakPageIfDue();
    const double y = m_y0 + 50 + m_r * m_rowHeight;
    m_kit.text(font, 0, y, noCodes ? QString() : Module1::FieldText(row.value(QStringLiteral("ProductCode"))).toText());
    m_kit.text(font, descriptionX, y, lines.first());
    m_kit.text(font, 5745, y, m_switches.noTax ? QString() : FixedLayoutKit::plain(row.value(QStringLiteral("Taxable"))));
    m_kit.text(font, 7200, y, FixedLayoutKit::number(row.value(QStringLiteral("Quantity"))), 1);
    m_kit.text(font, 8430, y, FixedLayoutKit::price(row.value(QStringLiteral("UnitPrice"))), 1);
    m_kit.text(font, 9750, y,
               m_switches.noExtension ? QString() : FixedLayoutKit::amount(row.value(QStringLiteral("Extention"))), 1);
    if (!noDividers)
        placeDividers(m_y0 + m_r * m_rowHeight, m_y0 + (m_r + 1) * m_rowHeight, 1);
    ++m_r;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        breakPageIfDue();
        m_kit.text(font, descriptionX, m_y0 + 50 + m_r * m_rowHeight, lines[i]);
        if (!noDividers)
            placeDividers(m_y0 + m_r * m_rowHeight, m_y0 + (m_r + 1) * m_rowHeight, 1);
        ++m_r;
    }
    // E.g. with m_y0 4200, row height 240 and m_r 2, the first line prints at 4730; with three
    // lines the rows are 2 to 4 and this bottom is 4200 + 5 * 240 = 5400.
    const double bottom = m_y0 + m_r * m_rowHeight;
    // The rule under the whole item is drawn collapsed when switch 6 is one.
    m_kit.rule(0, bottom, FixedLayoutKit::RuleRight, bottom, 1, m_switches.noRowRules);
}

}  // namespace tiz::layouts
