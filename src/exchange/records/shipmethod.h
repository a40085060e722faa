/*
 * Declares the seven-member text record shared by four collections: ship methods, customer
 * messages, payment methods and sales tax codes. Its enum and its name table both come from the
 * list below.
 */
#pragma once

#include "exchange/records/textrecord.h"

// ListID is index 0 and IsTaxable index 6; reordering these renumbers the enum.
#define QB_SHIPMETHOD_MEMBERS(X)                                                                   \
    X(ListID)                                                                                      \
    X(Name)                                                                                        \
    X(TimeCreated)                                                                                 \
    X(TimeModified)                                                                                \
    X(EditSequence)                                                                                \
    X(IsActive)                                                                                    \
    X(IsTaxable)

namespace qb {

// A plain list entry: ship method, payment method, customer message or sales tax code.
class ShipMethod : public TextRecord<ShipMethod, 7>
{
public:
    // These are the indexes that operator[] takes, 0 through 6.
    enum Member : int { QB_SHIPMETHOD_MEMBERS(QB_MEMBER_ENUM) };
    static const std::array<const char *, 7> &memberNames();
};

} // namespace qb
