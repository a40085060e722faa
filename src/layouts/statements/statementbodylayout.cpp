/*
 * Lays out a statement's document table and its closing text. PrintStatementInvoices walks the
 * statement's documents and places each one through placeRow, which adds the row's Total and Paid
 * into running sums. When the kit reports a break is due, it starts a new page under
 * PrintStatementPageHead. After the documents come rows for what they leave out of the head's
 * balances, then the Total row. PrintStatementFooter then draws the closing text between two
 * rules, and each step leaves context.LayoutTop where the next one starts.
 */
#include "layouts/statements/statementbodylayout.h"

#include "core/balances/statementbalance.h"

#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/statements/fixedstatement.h"
#include "layouts/statements/statementcaptions.h"

#include <algorithm>

namespace tiz::layouts {

StatementBodyLayout::StatementBodyLayout(FixedLayoutKit &kit, const FixedStatement &statement)
    : m_kit(kit), m_statement(statement)
{
}

// Walks back from the budget, capped at the comment's length, and cuts after the first ';' or
// after a blank whose next character is not '#'; the delimiter stays on the row's part. Example:
// "abc #12 def" with budget 8 cuts after the blank at index 7, giving "abc #12 " and "def". With
// budget 5 the only blank is followed by '#', so the row's part is empty and the whole comment
// moves to the continuation line; a budget of 0 or less does the same.
StatementBodyLayout::CommentCut StatementBodyLayout::cutComment(const QString &comment, int budget)
{
    int cut = 0;
    for (int p = std::min<int>(budget, int(comment.size())); p >= 1; --p) {
        const QChar c = comment.at(p - 1);
        const bool beforeHash = p < comment.size() && comment.at(p) == QLatin1Char('#');
        if (c == QLatin1Char(';') || (c == QLatin1Char(' ') && !beforeHash)) {
            cut = p;
            break;
        }
    }
    return {comment.left(cut), comment.mid(cut)};
}

QStringList StatementBodyLayout::cutClosing(const QString &text, int budget)
{
    // At least 2, so the fallback cut of budget - 1 is at least 1 and every pass shortens the
    // rest.
    budget = std::max(budget, 2);
    QStringList lines;
    QString rest = text;
    // Example: "aaa bbb ccc" with budget 5 gives "aaa ", "bbb " and "ccc". "abcdefg" with budget 4
    // has no delimiter and gives "abc" and "defg", because a rest no longer than the budget ends
    // the loop.
    while (rest.size() > budget) {
        int cut = budget - 1;
        for (int p = budget; p >= 1; --p) {
            const QChar c = rest.at(p - 1);
            if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char(' ')) {
                cut = p;
                break;
            }
        }
        cut = std::max(cut, 1);
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    lines << rest;
    return lines;
}

void StatementBodyLayout::PrintStatementInvoices()
{
    const LayoutFont font = m_kit.settings().font(6);
    const double h = m_kit.rowHeight(font);
    print::FixedLayoutContext &context = m_kit.context();
    // y0 is the top of the current run of rows and r counts the lines used below it; both restart
    // after a page break.
    double y0 = context.LayoutTop;
    int r = 0;
    core::Money sumTotal;
    core::Money sumPaid;
    for (const LayoutRow &row : m_statement.documents) {
        // The check comes before each row, so a document row and its continuation line always go
        // on the same page.
        if (m_kit.rowBreakDue(y0, r, h)) {
            m_kit.nextPage();
            PrintStatementPageHead();
            y0 = context.LayoutTop;
            r = 0;
        }
        r += placeRow(row, y0, r, h, sumTotal, sumPaid);
    }
    // What the rows leave out of the balance the head states gets rows of
    // its own, so the Total row states that balance too.
    const core::StatementBalance::Unlisted unlisted
        = core::StatementBalance::unlisted(core::Money::fromDouble(m_statement.opening),
                                           core::Money::fromDouble(m_statement.current), sumTotal, sumPaid);
    // The forward balance goes in the Total column and unapplied payments in the Paid column, so
    // their balance-due cells show the amount and its negative.
    const std::pair<QString, std::pair<core::Money, core::Money>> rest[] = {
        { core::StatementBalance::forwardCaption(), { unlisted.forward, core::Money() } },
        { core::StatementBalance::paymentsCaption(unlisted.payments), { core::Money(), unlisted.payments } },
    };
    for (const auto &[caption, amounts] : rest) {
        // A row with both amounts zero is left out, so documents that already account for both
        // balances get no extra rows.
        if (amounts.first.isZero() && amounts.second.isZero())
            continue;
        if (m_kit.rowBreakDue(y0, r, h)) {
            m_kit.nextPage();
            PrintStatementPageHead();
            y0 = context.LayoutTop;
            r = 0;
        }
        r += placeSumRow(caption, amounts.first, amounts.second, y0, r, h);
        sumTotal += amounts.first;
        sumPaid += amounts.second;
    }
    placeTotals(y0, r, h, sumTotal, sumPaid);
    // With y0 650, r 10 and h 200, the next content starts at 650 + 11 * 200 + 400 = 3250, below
    // the Total row.
    context.LayoutTop = y0 + (r + 1) * h + 400;
}

int StatementBodyLayout::placeRow(const LayoutRow &row, double y0, int r, double h, core::Money &sumTotal,
                                  core::Money &sumPaid)
{
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(6);
    const double y = y0 + 50 + r * h;
    // A document without a total counts as 0 and the rows go on.
    const core::Money total = core::Money::fromDouble(FixedLayoutKit::numberOrZero(row.value(QStringLiteral("Total"))));
    const core::Money paid = core::Money::fromDouble(FixedLayoutKit::numberOrZero(row.value(QStringLiteral("Paid"))));
    sumTotal += total;
    sumPaid += paid;

    QString comment = settings.switchIsOne(4) ? QString()
                                              : FixedLayoutKit::plain(row.value(QStringLiteral("Notes"))).trimmed();
    QString rest;
    bool continued = false;
    const double width = m_kit.textWidth(font, comment);
    // The budget scales the length by the overflow: 60 characters measuring 4050 give 60 * 2700 /
    // 4050 = 40 characters.
    if (width > CommentWidth) {
        const CommentCut cut = cutComment(comment, int(double(comment.size()) * CommentWidth / width));
        comment = cut.first;
        rest = cut.rest;
        continued = true;
    }
    m_kit.text(font, 0, y, FixedLayoutKit::date(row.value(QStringLiteral("Date"))));
    m_kit.text(font, 1300, y,
               settings.switchIsOne(0) ? QString() : FixedLayoutKit::plain(row.value(QStringLiteral("InvNomer"))));
    m_kit.text(font, 2500, y, comment);
    m_kit.text(font, 6500, y, FixedLayoutKit::amount(Value(total.toDouble())), 1);
    m_kit.text(font, 8000, y, settings.switchIsOne(1) ? QString() : FixedLayoutKit::amount(Value(paid.toDouble())), 1);
    m_kit.text(font, 9500, y,
               settings.switchIsOne(2) ? QString() : FixedLayoutKit::amount(Value((total - paid).toDouble())), 1);
    // The rest of a cut comment is placed whole on one extra line and is not cut again. It starts
    // at 75 when switch 0 blanks the number column, else under the comment column.
    const int lines = continued ? 2 : 1;
    if (continued)
        m_kit.text(font, settings.switchIsOne(0) ? 75 : 2500, y + h, rest);
    placeRowRules(y0, r, lines, h);
    return lines;
}

// Total and Paid appear only when non-zero, but balance due is always computed: a payments row of
// 50 shows 50 under Paid and -50 as balance due.
int StatementBodyLayout::placeSumRow(const QString &caption, core::Money total, core::Money paid, double y0, int r,
                                     double h)
{
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(6);
    const double y = y0 + 50 + r * h;
    m_kit.text(font, 2500, y, caption);
    if (!total.isZero())
        m_kit.text(font, 6500, y, FixedLayoutKit::amount(Value(total.toDouble())), 1);
    if (!paid.isZero())
        m_kit.text(font, 8000, y, settings.switchIsOne(1) ? QString() : FixedLayoutKit::amount(Value(paid.toDouble())),
                   1);
    m_kit.text(font, 9500, y,
               settings.switchIsOne(2) ? QString() : FixedLayoutKit::amount(Value((total - paid).toDouble())), 1);
    placeRowRules(y0, r, 1, h);
    return 1;
}

void StatementBodyLayout::placeRowRules(double y0, int r, int lines, double h)
{
    const LayoutSettings &settings = m_kit.settings();
    const double bottom = y0 + (r + lines) * h;
    m_kit.rule(0, bottom, RowRuleRight, bottom, 1, settings.switchIsOne(6));
    // Any non-zero switch 5 leaves out the column dividers. Otherwise each divider runs from the
    // row's top to its bottom, so a two-line row gets one divider as tall as both lines.
    if (settings.switchNumber(5) != 0)
        return;
    for (const StatementCaptions::Divider &divider : StatementCaptions::dividers())
        m_kit.rule(divider.x, y0 + r * h, divider.x, bottom, 1,
                   divider.hiddenBy >= 0 && settings.switchIsOne(divider.hiddenBy));
}

void StatementBodyLayout::placeTotals(double y0, int r, double h, core::Money sumTotal, core::Money sumPaid)
{
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(6);
    const double y = y0 + 50 + r * h;
    m_kit.text(font, 1500, y, QStringLiteral("Total"), 0, true);
    m_kit.text(font, 6500, y, FixedLayoutKit::amount(Value(sumTotal.toDouble())), 1, true);
    m_kit.text(font, 8000, y, settings.switchIsOne(1) ? QString() : FixedLayoutKit::amount(Value(sumPaid.toDouble())), 1,
               true);
    m_kit.text(font, 9500, y,
               settings.switchIsOne(2) ? QString() : FixedLayoutKit::amount(Value((sumTotal - sumPaid).toDouble())), 1,
               true);
}

void StatementBodyLayout::PrintStatementPageHead()
{
    const LayoutSettings &settings = m_kit.settings();
    print::FixedLayoutContext &context = m_kit.context();
    StatementCaptions(m_kit).place(300, false);
    const LayoutFont captions = StatementCaptions::captionFont(settings);
    LayoutFont numberFont;
    numberFont.font.name = captions.font.name;
    numberFont.font.italic = captions.font.italic;
    numberFont.font.size = 8;
    numberFont.color = captions.color;
    // The number keeps the blank that stands for its sign.
    m_kit.text(numberFont, 9600, 0,
               QStringLiteral("      Page  ") + QString::number(context.DocumentPageNo), 1, false);
    for (double y : {250.0, 650.0})
        m_kit.rule(0, y, RowRuleRight, y, 2);
    for (const StatementCaptions::Divider &divider : StatementCaptions::dividers())
        m_kit.rule(divider.x, 250, divider.x, 650, 2,
                   divider.hiddenBy >= 0 && settings.switchIsOne(divider.hiddenBy));
    context.LayoutTop = 650;
}

void StatementBodyLayout::PrintStatementFooter()
{
    print::FixedLayoutContext &context = m_kit.context();
    // When the footer would not fit, it moves to a new page that gets a page number line in group
    // 4's color, not the table head.
    if (m_kit.footerBreakDue(context.LayoutTop)) {
        m_kit.nextPage();
        m_kit.pageNumberLine(m_kit.settings().font(4).color);
    }
    const double y = context.LayoutTop;
    m_kit.rule(0, y, FooterRuleRight, y, 2);
    const double closing = placeClosing(y);
    m_kit.rule(0, closing, FooterRuleRight, closing, 2);
    context.LayoutTop = closing;
}

// The closing text under the top rule; every line is kept, and lines that
// reach the bottom margin go on at the top of a new page. Answers where the
// closing rule goes.
double StatementBodyLayout::placeClosing(double y)
{
    const LayoutFont font = m_kit.settings().font(4);
    const QString text = m_kit.settings().label(17, QStringLiteral(" "));
    const double width = m_kit.textWidth(font, text);
    if (width <= ClosingWidth) {
        m_kit.text(font, 0, y + 450, text);
        return y + ClosingDepth;
    }
    const double pitch = m_kit.textHeight(font) + 60;
    const QStringList lines = cutClosing(text, int(double(text.size()) * ClosingWidth / width));
    bool continued = false;
    const double lineY = m_kit.flowLines(font, lines, y, pitch, font.color, continued);
    // When flowLines carried lines onto a new page, the closing rule goes one pitch below the Y it
    // answers.
    if (continued)
        return lineY + pitch;
    const double depth = double(lines.size()) * pitch;
    // The block is at least 1000 deep, and deeper text gets one pitch under its last line. With a
    // pitch of 300, three lines (900) keep y + 1000, while four lines (1200) give y + 1500.
    return depth > ClosingDepth ? y + (double(lines.size()) + 1) * pitch : y + ClosingDepth;
}

}  // namespace tiz::layouts
