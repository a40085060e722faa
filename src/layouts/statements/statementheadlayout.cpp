/*
 * Lays out the first page's head from top to bottom: logo and title, the company block on the
 * left, the period and both balances on the right, the party block, then the ruled caption band of
 * the table. The period and balances chain their pieces with placeAfter, each placed past the
 * measured width of the one before it. PrintStatementHeader leaves LayoutTop at TableTop, where
 * the body's rows start.
 */
#include "layouts/statements/statementheadlayout.h"

#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/statements/fixedstatement.h"
#include "layouts/statements/statementcaptions.h"

namespace tiz::layouts {

StatementHeadLayout::StatementHeadLayout(FixedLayoutKit &kit, const FixedStatement &statement)
    : m_kit(kit), m_statement(statement)
{
}

void StatementHeadLayout::PrintStatementHeader()
{
    print::FixedLayoutContext &context = m_kit.context();
    m_kit.placeLogo(3175);
    m_kit.text(StatementCaptions::titleFont(m_kit.settings()), 5000, 405,
               m_kit.settings().label(6, QStringLiteral("Statement")));
    placeCompany();
    placePeriodAndBalances();
    placeParty();
    placeFrameAndCaptions();
    context.LayoutTop = TableTop;
}

void StatementHeadLayout::placeCompany()
{
    // Without a company row the company block stays empty, and the rest of the head is placed as
    // usual.
    if (!m_statement.company)
        return;
    const LayoutRow &company = *m_statement.company;
    const LayoutFont font = m_kit.settings().font(2);
    m_kit.text(font, 50, 350, FixedLayoutKit::plain(company.value(QStringLiteral("CompanyName"))), 0, true);
    const double rows[] = {600, 850, 1100, 1350};
    for (int i = 0; i < 4; ++i)
        m_kit.text(font, 15, rows[i],
                   FixedLayoutKit::plain(company.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
    m_kit.text(font, 50, 1600,
               QStringLiteral("Phone: ") + FixedLayoutKit::plain(company.value(QStringLiteral("Phone1"))));
}

double StatementHeadLayout::placeAfter(double x, double y, const QString &before, const QString &text, bool bold)
{
    // Measured in the placed element's group as configured: a caption's
    // forced bold does not count.
    const LayoutFont font = m_kit.settings().font(2);
    // Example: a caption measuring 900 at x 4800 puts the next element at 4800 + 900 + 300 = 6000.
    // Trimming keeps blanks at the caption's ends out of the gap.
    const double placed = x + m_kit.textWidth(font, before.trimmed()) + AfterGap;
    m_kit.text(font, placed, y, text, 0, bold || font.font.bold);
    return placed;
}

void StatementHeadLayout::placePeriodAndBalances()
{
    const LayoutSettings &settings = m_kit.settings();
    const LayoutFont font = settings.font(2);
    const QString fromCaption = settings.label(0, QStringLiteral("Date from:"));
    const QString toCaption = settings.label(1, QStringLiteral("to:"));
    const QString fromDay = FixedLayoutKit::date(Value(m_statement.from));
    const QString toDay = FixedLayoutKit::date(Value(m_statement.to));
    m_kit.text(font, 4800, 800, fromCaption, 0, true);
    // Each call measures the element before it, so "to:" follows the from day and the to day
    // follows "to:".
    const double fromX = placeAfter(4800, 800, fromCaption, fromDay, false);
    const double toX = placeAfter(fromX, 800, fromDay, toCaption, true);
    placeAfter(toX, 800, toCaption, toDay, false);

    const struct
    {
        int label;
        const char *caption;
        double y;
        double amount;
    } balances[] = {{2, "Begining balance:", 1100, m_statement.opening},
                    {3, "Current balance:", 1400, m_statement.current}};
    for (const auto &balance : balances) {
        const QString caption = settings.label(balance.label, QLatin1String(balance.caption));
        m_kit.text(font, 4800, balance.y, caption, 0, true);
        placeAfter(4800, balance.y, caption, FixedLayoutKit::amount(Value(balance.amount)), false);
    }
}

void StatementHeadLayout::placeParty()
{
    const LayoutRow &party = m_statement.party;
    const LayoutFont font = m_kit.settings().font(2);
    const QString company = FixedLayoutKit::plain(party.value(QStringLiteral("CompanyName")));
    // A party whose company name is blank is shown by its trimmed full name.
    const QString name = company.trimmed().isEmpty()
                             ? FixedLayoutKit::plain(party.value(QStringLiteral("FullName"))).trimmed()
                             : company;
    m_kit.text(font, 3000, 1900, m_kit.settings().label(4, m_kit.kind()) + QStringLiteral(" :  ") + name, 0, true);
    const double rows[] = {2150, 2400, 2650, 2900};
    for (int i = 0; i < 4; ++i)
        m_kit.text(font, 3000, rows[i],
                   FixedLayoutKit::plain(party.value(QStringLiteral("BillingAddress%1").arg(i + 1)))
                       + QLatin1Char(' '));
    m_kit.text(font, 3000, 3150,
               QStringLiteral("Phone: ") + FixedLayoutKit::plain(party.value(QStringLiteral("Phone1"))));
}

void StatementHeadLayout::placeFrameAndCaptions()
{
    const LayoutSettings &settings = m_kit.settings();
    // Rules at 1850 and 3400 bound the party block, and 3400 to 3800 is the caption band.
    for (double y : {1850.0, 3400.0, 3800.0})
        m_kit.rule(0, y, RuleRight, y, 2);
    for (const StatementCaptions::Divider &divider : StatementCaptions::dividers())
        if (divider.hiddenBy < 0 || settings.switchNumber(divider.hiddenBy) == 0)
            m_kit.rule(divider.x, 3400, divider.x, 3800, 2);
    StatementCaptions(m_kit).place(3450, true);
}

}  // namespace tiz::layouts
