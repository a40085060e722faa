/*
 * Draws one payment on the fixed layout from a FixedPayment that has already been read: first the
 * header block with the application table, then the footer. The head texts, table columns and
 * footer captions come from the constant tables in paymentlayout_detail. As a result,
 * defaultCaption() answers for the same caption numbers the layout prints. The context's LayoutTop
 * carries the vertical flow: the header sets it to TableTop, and the table moves it down row by
 * row and resets it after each page break. The footer starts there and leaves LayoutTop at its
 * closing rule.
 */
#include "layouts/payments/paymentlayout.h"

#include "core/printsettings/paymentcaptions.h"
#include "core/values/fieldvalues.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/kit/textwrapping.h"
#include "layouts/payments/fixedpayment.h"

#include <algorithm>
#include <cmath>

namespace tiz::layouts {

namespace paymentlayout_detail {

enum class Shown { Text, Date, Amount };
// Group follows the bold setting stored for font group 2; On and Off override it.
enum class Bold { On, Off, Group };

// A text of the head in font group 2. label < 0: a fixed caption.
struct HeadItem
{
    int label;
    const char *text;  // caption, or the column of `source`
    enum Source { Caption, Payment, Party } source;
    Shown shown;
    double x, y;
    int alignment;
    Bold bold;
};

// Captions with a label number can be renamed through the settings, with paymentCaption() giving
// the kind's default. Captions numbered -1 print as written. Value items read the named column
// from the payment row or the party row.
const HeadItem kHeadItems[] = {
    {3, "Date:", HeadItem::Caption, Shown::Text, 8000, 885, 1, Bold::On},
    {-1, "Date", HeadItem::Payment, Shown::Date, 9510, 885, 1, Bold::Group},
    {2, "Date Paid:", HeadItem::Caption, Shown::Text, 8000, 1275, 1, Bold::On},
    {-1, "DatePaid", HeadItem::Payment, Shown::Date, 9510, 1275, 1, Bold::Group},
    {-1, "Phone:", HeadItem::Caption, Shown::Text, 30, 1260, 0, Bold::On},
    {0, "Customer:", HeadItem::Caption, Shown::Text, 30, 1725, 0, Bold::On},
    {-1, "CompanyName", HeadItem::Party, Shown::Text, 1215, 1725, 0, Bold::On},
    {-1, "Bill to:", HeadItem::Caption, Shown::Text, 30, 1980, 0, Bold::On},
    {-1, "BillingAddress1", HeadItem::Party, Shown::Text, 795, 1980, 0, Bold::Off},
    {-1, "BillingAddress2", HeadItem::Party, Shown::Text, 795, 2220, 0, Bold::Off},
    {-1, "BillingAddress3", HeadItem::Party, Shown::Text, 795, 2460, 0, Bold::Off},
    {-1, "BillingAddress4", HeadItem::Party, Shown::Text, 795, 2700, 0, Bold::Off},
    {-1, "Phone:", HeadItem::Caption, Shown::Text, 30, 2925, 0, Bold::On},
    {-1, "Phone1", HeadItem::Party, Shown::Text, 795, 2925, 0, Bold::Off},
    {-1, "Account Number:", HeadItem::Caption, Shown::Text, 7125, 1995, 1, Bold::On},
    {-1, "CustomNomer", HeadItem::Party, Shown::Text, 8500, 1995, 1, Bold::Off},
    {4, "Kind of payment:", HeadItem::Caption, Shown::Text, 7125, 2265, 1, Bold::On},
    {-1, "PaymentKind", HeadItem::Payment, Shown::Text, 7170, 2265, 0, Bold::Group},
    {18, "Paid Amount:", HeadItem::Caption, Shown::Text, 7125, 2535, 1, Bold::On},
    {-1, "PaidAmount", HeadItem::Payment, Shown::Amount, 8500, 2535, 1, Bold::Group},
    {9, "Reference:", HeadItem::Caption, Shown::Text, 30, 3195, 0, Bold::On},
    {-1, "CreditCard", HeadItem::Payment, Shown::Text, 2000, 3195, 0, Bold::Group},
    {-1, "Payment Application:", HeadItem::Caption, Shown::Text, 30, 3435, 0, Bold::On},
};

const double kHeadRules[] = {1650, 3180, 3690, 4090};

// A column of the application table.
struct Column
{
    int label;
    const char *caption;
    double captionX;
    int captionAlignment;
    const char *field;
    Shown shown;
    double valueX;
    int valueAlignment;
    // Names a switch; the column is blanked, caption and values alike, only when that switch is
    // exactly 1.
    int hiddenBy;     // -1: never hidden
    double divider;   // at its right; 0: none
    // In the table head, a non-zero value here removes the divider. In each row, the value being
    // exactly 1 only sets rule()'s last argument.
    int dividerSwitch;
};

// For some columns the caption and value positions differ; for example, the Date caption starts at
// 2310 while its values sit at 3465. Applied Amount is never hidden, and Document and Notes have
// no divider.
const Column kColumns[] = {
    {30, "Document", 100, 0, "Payment", Shown::Text, 0, 0, 0, 0, -1},
    {31, "Number", 2200, 1, "InvNomer", Shown::Text, 2200, 1, 0, 2250, 0},
    {32, "Date", 2310, 0, "Date", Shown::Date, 3465, 1, 4, 3630, 4},
    {33, "Balance Due", 3720, 0, "BalanceDue", Shown::Amount, 5055, 1, 1, 5160, 1},
    {34, "Applied Amount", 5235, 0, "PaidAmount", Shown::Amount, 6780, 1, -1, 6855, 2},
    {35, "Notes", 7440, 0, "Notes", Shown::Text, 7000, 0, 2, 0, -1},
};

// The footer's captions.
struct FooterCaption
{
    int label;
    const char *text;
};
constexpr FooterCaption kComments{20, "Comments:"};
constexpr FooterCaption kTotal{17, "Total:"};
constexpr FooterCaption kDeposit{19, "Deposit:"};

QString footerCaption(const LayoutSettings &settings, const FooterCaption &caption)
{
    // A caption stored in the settings takes precedence; otherwise the default is
    // paymentCaption()'s answer for this kind, given the built-in text.
    return settings.label(caption.label,
                          core::paymentCaption(settings.kind(), caption.label, QLatin1String(caption.text)));
}

// The width of the comment column, and the smallest distance from the footer's top rule to its
// closing rule.
constexpr double kCommentWidth = 3300;
constexpr double kFooterRuleDepth = 1000;

QString shown(const Value &value, Shown how)
{
    // Dates and amounts go through the kit's formatters; every other value is printed as plain
    // text.
    switch (how) {
    case Shown::Date:
        return FixedLayoutKit::date(value);
    case Shown::Amount:
        return FixedLayoutKit::amount(value);
    case Shown::Text:
        break;
    }
    return FixedLayoutKit::plain(value);
}

}  // namespace paymentlayout_detail

PaymentLayout::PaymentLayout(FixedLayoutKit &kit, const FixedPayment &payment) : m_kit(kit), m_payment(payment) {}

void PaymentLayout::layOut()
{
    PrintPaymentHeader();
    PrintPaymentFooter();
}

void PaymentLayout::PrintPaymentHeader()
{
    print::FixedLayoutContext &context = m_kit.context();
    m_kit.placeLogo(3675);
    const LayoutFont title = m_kit.settings().font(1);
    const QString number = FixedLayoutKit::plain(m_payment.header.value(QStringLiteral("PaymentNomer")));
    m_kit.text(title, 8000, 405, m_kit.title(), 1);
    // The title and the payment number share font group 1. The number is also stored in the
    // context as DocumentNumber.
    m_kit.text(title, 9510, 405, number, 1);
    context.DocumentNumber = number;
    placeHead();
    placeCompany();
    placeColumnCaptions(3690, 3740);
    context.LayoutTop = TableTop;
    // Without a payment number no applications were read, so only the table head is drawn.
    if (!number.isEmpty())
        PrintPaymentApplications();
}

void PaymentLayout::placeHead()
{
    using namespace paymentlayout_detail;
    const LayoutFont font = m_kit.settings().font(2);
    for (const HeadItem &item : kHeadItems) {
        QString text;
        switch (item.source) {
        case HeadItem::Caption:
            // Numbered captions go through the settings; negative labels print the literal text.
            text = item.label < 0 ? QLatin1String(item.text)
                                  : m_kit.settings().label(item.label, core::paymentCaption(m_kit.kind(), item.label,
                                                                                            QLatin1String(item.text)));
            break;
        case HeadItem::Payment:
            text = shown(m_payment.header.value(QLatin1String(item.text)), item.shown);
            break;
        case HeadItem::Party:
            // With no party row, the party fields are placed as empty texts.
            if (m_payment.party)
                text = shown(m_payment.party->value(QLatin1String(item.text)), item.shown);
            break;
        }
        const bool bold = item.bold == Bold::Group ? font.font.bold : item.bold == Bold::On;
        m_kit.text(font, item.x, item.y, text, item.alignment, bold);
    }
    // Only the first two head rules are drawn here, across the full width at 1650 and 3180.
    for (double y : {kHeadRules[0], kHeadRules[1]})
        m_kit.rule(0, y, RuleRight, y, 2);
}

void PaymentLayout::placeCompany()
{
    // With no company row, the company block is left empty.
    if (!m_payment.company)
        return;
    const LayoutRow &company = *m_payment.company;
    const LayoutFont font = m_kit.settings().font(2);
    m_kit.text(font, 0, 60, FixedLayoutKit::plain(company.value(QStringLiteral("CompanyName"))), 0, true);
    const double rows[] = {300, 540, 780, 1020};
    // Four address lines, 240 twips apart, from BillingAddress1 at 300 to BillingAddress4 at 1020.
    for (int i = 0; i < 4; ++i)
        m_kit.text(font, 15, rows[i], FixedLayoutKit::plain(company.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
    m_kit.text(font, 1000, 1260, FixedLayoutKit::plain(company.value(QStringLiteral("Phone1"))));
}

// The table head between two rules 400 apart: captions and the dividers
// of the shown columns.
void PaymentLayout::placeColumnCaptions(double ruleTop, double captionY)
{
    using namespace paymentlayout_detail;
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(3);
    m_kit.rule(0, ruleTop, RuleRight, ruleTop, 2);
    m_kit.rule(0, ruleTop + 400, RuleRight, ruleTop + 400, 2);
    for (const Column &column : kColumns) {
        // A switch value of 2 still shows the column; only exactly 1 hides it.
        const bool hidden = column.hiddenBy >= 0 && settings.switchIsOne(column.hiddenBy);
        m_kit.text(font, column.captionX, captionY,
                   hidden ? QString() : settings.label(column.label, QLatin1String(column.caption)),
                   column.captionAlignment, true);
    }
    for (const Column &column : kColumns)
        if (column.divider > 0 && settings.switchNumber(column.dividerSwitch) == 0)
            m_kit.rule(column.divider, ruleTop, column.divider, ruleTop + 400, 2);
}

void PaymentLayout::PrintPaymentApplications()
{
    using namespace paymentlayout_detail;
    if (m_payment.applications.empty())
        return;
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(6);
    const double h = m_kit.rowHeight(font);
    print::FixedLayoutContext &context = m_kit.context();
    double y0 = context.LayoutTop;
    int r = 0;
    for (const LayoutRow &row : m_payment.applications) {
        // Before each row the kit decides whether row r at height h below y0 needs a new page. On
        // a break, the table head is redrawn and rows restart at 650 with r = 0.
        if (m_kit.rowBreakDue(y0, r, h)) {
            m_kit.nextPage();
            PrintPaymentTableHead();
            y0 = context.LayoutTop;
            r = 0;
        }
        for (const Column &column : kColumns) {
            const bool hidden = column.hiddenBy >= 0 && settings.switchIsOne(column.hiddenBy);
            // Values sit 50 twips below the top of their row. With h = 300, the third row (r = 2)
            // prints at y0 + 650.
            m_kit.text(font, column.valueX, y0 + 50 + r * h,
                       hidden ? QString() : shown(row.value(QLatin1String(column.field)), column.shown),
                       column.valueAlignment);
        }
        m_kit.rule(0, y0 + (r + 1) * h, RuleRight, y0 + (r + 1) * h, 1, settings.switchIsOne(6));
        // Row dividers are drawn only while switch 5 is 0. Here the column's divider switch only
        // sets rule()'s last argument, whereas in the head it removes the divider.
        if (settings.switchNumber(5) == 0)
            for (const Column &column : kColumns)
                if (column.divider > 0)
                    m_kit.rule(column.divider, y0 + r * h, column.divider, y0 + (r + 1) * h, 1,
                               settings.switchIsOne(column.dividerSwitch));
        ++r;
    }
    // LayoutTop is left under the last row, so the footer starts directly beneath the table.
    context.LayoutTop = y0 + r * h;
}

void PaymentLayout::PrintPaymentTableHead()
{
    // On a continuation page the head sits near the top: rules at 250 and 650, captions at 300,
    // and rows starting at 650.
    placeColumnCaptions(250, 300);
    m_kit.pageNumberLine(m_kit.settings().font(3).color);
    m_kit.context().LayoutTop = 650;
}

std::optional<QString> PaymentLayout::defaultCaption(const QString &kind, int n)
{
    using namespace paymentlayout_detail;
    // Head captions are searched first, then column captions, then footer captions; the first
    // match wins. A number this layout never prints gives nullopt.
    const auto own = [&](const char *text) { return core::paymentCaption(kind, n, QString::fromLatin1(text)); };
    for (const HeadItem &item : kHeadItems)
        if (item.source == HeadItem::Caption && item.label == n)
            return own(item.text);
    for (const Column &column : kColumns)
        if (column.label == n)
            return own(column.caption);
    for (const FooterCaption &caption : {kComments, kTotal, kDeposit})
        if (caption.label == n)
            return own(caption.text);
    return std::nullopt;
}

void PaymentLayout::PrintPaymentFooter()
{
    using namespace paymentlayout_detail;
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(4);
    print::FixedLayoutContext &context = m_kit.context();
    // If the footer would not fit below the table, it moves to a new page with its own page-number
    // line.
    if (m_kit.footerBreakDue(context.LayoutTop)) {
        m_kit.nextPage();
        m_kit.pageNumberLine(font.color);
    }
    const double y = context.LayoutTop;
    m_kit.text(font, 0, y + 50, footerCaption(settings, kComments), 0, true);
    m_kit.text(font, 4000, y + 50, footerCaption(settings, kTotal), 0, true);
    m_kit.text(font, 6780, y + 50, FixedLayoutKit::amount(m_payment.header.value(QStringLiteral("Total"))), 1);
    // A non-zero switch 3 hides the deposit line; the total is always printed.
    if (settings.switchNumber(3) == 0) {
        m_kit.text(font, 4000, y + 405, footerCaption(settings, kDeposit), 0, true);
        m_kit.text(font, 6780, y + 405, FixedLayoutKit::amount(m_payment.header.value(QStringLiteral("Deposit"))), 1);
    }
    // The top rule is drawn at y. placeComment() answers where the closing rule goes, and
    // LayoutTop ends there.
    m_kit.rule(0, y, RuleRight, y, 2);
    const double closing = placeComment(y);
    m_kit.rule(0, closing, RuleRight, closing, 2);
    context.LayoutTop = closing;
}

// The comment under its caption, wrapped at about 3300 twips; every line is
// kept, and lines that reach the bottom margin go on at the top of a new
// page. Answers where the closing rule goes.
double PaymentLayout::placeComment(double y)
{
    using namespace paymentlayout_detail;
    const LayoutFont font = m_kit.settings().font(5);
    const QString comment = Module1::FieldText(m_payment.header.value(QStringLiteral("Comments"))).toText();
    const double width = m_kit.textWidth(font, comment);
    if (width <= kCommentWidth) {
        m_kit.text(font, 0, y + 450, comment);
        return y + kFooterRuleDepth;
    }
    const double pitch = m_kit.textHeight(font) + 60;
    // The number of characters per line comes from the average width: 330 characters measuring
    // 9900 twips give 330*3300/9900 = 110. It is never less than 2.
    const int budget = std::max(2, int(double(comment.size()) * kCommentWidth / width));
    const QStringList lines = TextWrapping::comment(comment, budget);
    bool continued = false;
    const double lineY = m_kit.flowLines(font, lines, y, pitch, m_kit.settings().font(4).color, continued);
    // When the lines went on to a new page, the closing rule goes one pitch below the y that
    // flowLines() answers.
    if (continued)
        return lineY + pitch;
    const double depth = double(lines.size()) * pitch;
    // Otherwise the footer is at least 1000 deep. For example, 5 lines at a pitch of 250 need
    // 1250, more than 1000, so the rule goes at y + 6*250 = y + 1500. Three lines (750) keep it at
    // y + 1000.
    return depth > kFooterRuleDepth ? y + (double(lines.size()) + 1) * pitch : y + kFooterRuleDepth;
}

}  // namespace tiz::layouts
