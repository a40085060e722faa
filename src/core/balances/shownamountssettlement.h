#pragma once

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Brings the amounts an earlier build stored with more places than it
// showed (an amount typed so, a receipt's landed line amounts, cents at a
// company of whole units) to what that build showed of them: every
// document's line amounts and header figures, every payment's amounts and
// what it applied. A document is settled as a whole: its total as shown,
// the figures that made it adding up to it and its lines to its subtotal,
// the remainders spread one unit at a time over the largest. The balances of the documents whose figures or
// applications changed are stored again by the keeper, so a document shown
// as paid stays paid. One transaction: all of it or nothing.
class ShownAmountsSettlement
{
public:
    // How the earlier build rounded an amount to show it.
    enum class Shown {
        BinaryExpansion,  // the double's binary value (1.015 showed 1.01)
        DecimalValue,     // half away from zero on its decimal value (1.02)
    };

    // `decimals` the places the build showed (4 or more: nothing to do).
    // False, with the reason on the connection, when a statement failed.
    static bool settle(db::Connection &connection, int decimals, Shown shown);
};

}  // namespace tiz::core
