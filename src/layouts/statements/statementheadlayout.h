#pragma once

class QString;

namespace tiz::layouts {

class FixedLayoutKit;
struct FixedStatement;

// The head of a statement's first page: logo, title, the company block,
// the period and both balances, the party block, the frame and the column
// captions of the document table, which begins at 3800 twips.
class StatementHeadLayout
{
public:
    static constexpr double RuleRight = 9600;
    static constexpr double TableTop = 3800;
    static constexpr double AfterGap = 300;  // between an element and one placed after it

    StatementHeadLayout(FixedLayoutKit &kit, const FixedStatement &statement);

    void PrintStatementHeader();

private:
    void placeCompany();
    void placePeriodAndBalances();
    void placeParty();
    void placeFrameAndCaptions();
    // Places `text` after an element at `x` showing `before`; answers its X.
    double placeAfter(double x, double y, const QString &before, const QString &text, bool bold);

    FixedLayoutKit &m_kit;
    const FixedStatement &m_statement;
};

}  // namespace tiz::layouts
