#pragma once

#include <QString>
#include <cstdint>

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::preview {

struct PreviewPageState;

// The customer and vendor statements, laid out by the fixed statement
// layouts into the template preview's display list, from
// state.documentStartPage on (which they raise as they open pages).
class StatementLayout
{
public:
    virtual ~StatementLayout() = default;
    // Before each statement: the kind ("Customer" or "Vendor"), the period
    // and where to lay it out.
    virtual void begin(const QString &kind, const QString &dateFrom, const QString &dateTo,
                       PreviewPageState &state, print::PageDisplayList &list) = 0;
    // The head of the statement; the running position is left at 3800 twips.
    virtual void PrintStatementHeader(std::int32_t partyKey, double &position) = 0;
    virtual void PrintStatementInvoices(std::int32_t partyKey, double &position) = 0;
    virtual void PrintStatementPayments(std::int32_t partyKey, double &position) = 0;
    virtual void PrintStatementFooter(double &position) = 0;
};

}  // namespace tiz::preview
