#pragma once

#include "core/values/decimals/money.h"

#include <QString>
#include <QStringList>

namespace tiz::layouts {

class FixedLayoutKit;
struct FixedStatement;
class LayoutRow;

// The body of a statement below its head: one row per document with its
// total, what was paid on it and the rest due (continued on new pages under
// a smaller head), the "Total" row, and the closing text between two rules.
class StatementBodyLayout
{
public:
    static constexpr double RowRuleRight = 9750;
    static constexpr double FooterRuleRight = 9600;
    static constexpr double CommentWidth = 2700;
    static constexpr double ClosingWidth = 3300;
    static constexpr double ClosingDepth = 1000;

    StatementBodyLayout(FixedLayoutKit &kit, const FixedStatement &statement);

    void PrintStatementInvoices();
    void PrintStatementPageHead();
    void PrintStatementFooter();

    // A comment wider than its column: the part kept on the row and the
    // rest for one continuation line, cut at the last ";" or blank not
    // followed by "#" within the characters that fit (`budget`); no such
    // place leaves the row's part empty.
    struct CommentCut
    {
        QString first;
        QString rest;
    };
    static CommentCut cutComment(const QString &comment, int budget);
    // The closing text in lines of about `budget` characters, each cut after
    // the last ";", "," or blank that fits, else after budget - 1 characters.
    static QStringList cutClosing(const QString &text, int budget);

private:
    // Lays out one document row at line r below y0; answers the lines used.
    int placeRow(const LayoutRow &row, double y0, int r, double h, core::Money &sumTotal, core::Money &sumPaid);
    // A row of what no document row shows (the balance brought forward,
    // unapplied payments); answers the lines used.
    int placeSumRow(const QString &caption, core::Money total, core::Money paid, double y0, int r, double h);
    void placeRowRules(double y0, int r, int lines, double h);
    void placeTotals(double y0, int r, double h, core::Money sumTotal, core::Money sumPaid);
    double placeClosing(double y);

    FixedLayoutKit &m_kit;
    const FixedStatement &m_statement;
};

}  // namespace tiz::layouts
