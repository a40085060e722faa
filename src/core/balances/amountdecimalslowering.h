#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Whether the company may take fewer amount decimals. What a document
// billed and what a payment received are never rewritten by a setting:
// fewer places are taken only where every stored document and payment
// holds its amounts at them.
class AmountDecimalsLowering
{
public:
    // The stored documents and payments holding an amount with more places
    // than the decimals asked for.
    struct Held
    {
        qint64 documents = 0;
        qint64 payments = 0;
        bool isEmpty() const { return documents == 0 && payments == 0; }
    };

    // Counts them; nullopt, with the reason on the connection, when the
    // count failed.
    static std::optional<Held> heldPast(db::Connection &connection, int decimals);
    // What the user reads when the lowering from `stored` to `decimals` is
    // refused.
    static QString refusal(const Held &held, int stored, int decimals);
};

}  // namespace tiz::core
