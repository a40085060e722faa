#pragma once

#include "core/balances/shownamountssettlement.h"
#include "core/values/money.h"
#include "platform/db/batchstep.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

class BalanceKeeper;

// The payments of one side (customers' or vendors') and what they applied,
// settled to fewer places so that what paid a document in full still pays
// its settled total: the applications of such a document spread over it
// with their remainders, a payment's applied total the sum of its settled
// applications and its paid amount that total with its deposit. So a
// payment's own amount may move by the units its applications took (2.030
// paying two invoices of 1.015 becomes 2.04, both invoices 1.02 and paid);
// an amount that did not add up is taken as shown. Reads every figure
// before it writes; the documents whose applications changed go to the
// keeper.
class PaymentSettlement
{
public:
    // A kind of document a payment applies to: the word its applications
    // name it by, its table and key.
    struct PaidKind
    {
        const char *word;
        const char *header;
        const char *key;
    };
    struct Side
    {
        const char *payments;
        const char *applications;
        PaidKind paid[2];
    };
    static const Side kCustomers;
    static const Side kVendors;

    PaymentSettlement(db::Connection &connection, const Side &side, int decimals, ShownAmountsSettlement::Shown shown);

    // Whether the payment (as p) of `side` or one of its applications holds
    // an amount with more places than `decimals`.
    static QString heldPastThePlaces(const Side &side, int decimals);

    // False, with the reason on the connection, when a statement failed.
    bool settle(BalanceKeeper &keeper);
    // The payments whose amounts it changed.
    int settledPayments() const { return m_settledPayments; }

private:
    struct Application
    {
        QString payment;  // its payment's number
        Money stored;
        Money settled;
        QString word;
        std::int64_t document = 0;
    };

    bool readApplicationsPastThePlaces();
    bool readApplicationsOf(const PaidKind &kind);
    void applicationWrites(BalanceKeeper &keeper, std::vector<db::BatchStep> &writes);
    bool paymentWrites(std::vector<db::BatchStep> &writes);

    db::Connection &m_connection;
    const Side &m_side;
    int m_decimals;
    ShownAmountsSettlement::Shown m_shown;
    QHash<std::int64_t, Application> m_applications;  // by key
    QHash<QString, Money> m_appliedChange;             // by payment number
    int m_settledPayments = 0;
};

}  // namespace tiz::core
