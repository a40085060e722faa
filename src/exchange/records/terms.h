/*
 * Declares the thirteen-member text record used for QbTerms. One X-macro list yields both the
 * Member enum and the name table in terms.cpp. Every value, including the day counts and
 * DiscountPct, is kept as text, and any conversion to numbers is left to the reader.
 */
#pragma once

#include "exchange/records/textrecord.h"

// Index order: ListID 0, StdDueDays 6, DiscountPct 8, TermsType 12. Any insertion shifts the later
// indexes and must be matched by the 13 in the base class and in memberNames.
#define QB_TERMS_MEMBERS(X)                                                                        \
    X(ListID)                                                                                      \
    X(Name)                                                                                        \
    X(TimeCreated)                                                                                 \
    X(TimeModified)                                                                                \
    X(EditSequence)                                                                                \
    X(IsActive)                                                                                    \
    X(StdDueDays)                                                                                  \
    X(StdDiscountDays)                                                                             \
    X(DiscountPct)                                                                                 \
    X(DayOfMonthDue)                                                                               \
    X(DueNextMonthDays)                                                                            \
    X(DiscountDayOfMonth)                                                                          \
    X(TermsType)

namespace qb {

// Standard or date-driven payment terms.
class Terms : public TextRecord<Terms, 13>
{
public:
    // These are the plain ints used with operator[], 0 through 12.
    enum Member : int { QB_TERMS_MEMBERS(QB_MEMBER_ENUM) };
    static const std::array<const char *, 13> &memberNames();
};

} // namespace qb
