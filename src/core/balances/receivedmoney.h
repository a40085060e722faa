#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Money that changed hands: what the payments of each side received, held
// as a deposit and applied, and what a document was paid at the register.
// No setting or one-time road rewrites it; this says where it holds more
// places than a count of decimals.
class ReceivedMoney
{
public:
    // A side's payments and what they applied.
    struct Side
    {
        const char *payments;
        const char *applications;
    };
    static const Side kCustomers;
    static const Side kVendors;

    // Whether the payment (as p) of `side` or one of its applications holds
    // an amount with more places than `decimals`.
    static QString heldPastThePlaces(const Side &side, int decimals);
    // Whether the document (as h) of key column `key`, whose applications
    // in `applications` name it by `word`, was paid at the register or by an
    // application with an amount of more places than `decimals`.
    static QString paidPastThePlaces(const char *key, const char *applications, const char *word, int decimals);

    // What holds more places than `decimals`.
    struct Found
    {
        qint64 payments = 0;   // payments of either side, by their figures or applications
        qint64 documents = 0;  // documents paid so
        int places = 0;        // the places the money received holds, `decimals` at least
    };
    // nullopt, with the reason on the connection, when a statement failed.
    static std::optional<Found> find(db::Connection &connection, int decimals);
};

}  // namespace tiz::core
