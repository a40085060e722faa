#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Brings the amounts an earlier build stored with more places than it
// showed (typed so, a receipt's landed line amounts, cents at a company of
// whole units) to what it showed of them, once, at the first open of such a
// company (fewer amount decimals are refused while stored amounts hold more
// places, never settled): every document's line amounts and header figures.
// A document is settled as a whole: its total as shown (what was paid), the
// figures that made it adding up to it and its lines to its subtotal, the
// remainders spread one unit at a time over the largest; a document whose
// lines an earlier settling took each on its own beside a subtotal they
// miss by a unit here and there is brought to that subtotal the same way.
// Money received is never settled: a payment, its deposit, what it applied
// and what a document was paid at the register stay as stored, and a
// document paid with money of more places keeps its figures (it stays paid
// by it); it says what it found, for the company to keep those places. The
// balances of the documents it settled or kept so are stored again by the
// keeper. One transaction: all of it or nothing. It goes a piece at a time
// (a run of a kind's documents, then a run of the documents kept), each in
// a few round trips whatever the documents hold, and says how far it came
// between pieces, where it can be stopped.
class ShownAmountsSettlement
{
public:
    // How the build rounded an amount to show it.
    enum class Shown {
        BinaryExpansion,  // the double's binary value (1.015 showed 1.01)
        DecimalValue,     // half away from zero on its decimal value (1.02)
    };

    // What it changed.
    struct Settled
    {
        int documents = 0;
        // The payments and documents kept as received with more places than
        // those settled to, and the places that money holds (those settled
        // to where it holds no more).
        qint64 keptPayments = 0;
        qint64 keptDocuments = 0;
        int receivedPlaces = 0;
        // Stopped by the user: nothing of it is stored.
        bool stopped = false;
    };

    // Told, between pieces, how far it came (`done` of `total`: a unit a
    // stored document header settled, and one a document kept whose
    // balance is stored); answers false to stop.
    using GoOn = std::function<bool(qint64 done, qint64 total)>;

    // `decimals` the places shown (4 or more: nothing to do). nullopt, with
    // the reason on the connection, when a statement failed.
    static std::optional<Settled> settle(db::Connection &connection, int decimals, Shown shown,
                                         const GoOn &goOn = {});
};

}  // namespace tiz::core
