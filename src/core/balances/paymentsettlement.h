#pragma once

#include "core/balances/keyruns.h"
#include "core/balances/shownamountssettlement.h"
#include "core/values/decimals/money.h"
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
// an amount that did not add up is taken as shown. Every figure is read as
// stored before the figures it follows are written; the documents whose
// applications changed go to the keeper.
//
// A piece at a time, each of a few round trips: first the applications, a
// run of keys at a time, each read with every other application of the
// documents it paid; then the payments, a run of keys at a time, each
// piece's settled payments written; last the changed applications written,
// a run at a time.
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

    // At most this many applications or payments a piece.
    static constexpr int kPieceRows = 2000;

    PaymentSettlement(db::Connection &connection, const Side &side, int decimals, ShownAmountsSettlement::Shown shown);

    // Whether the payment (as p) of `side` or one of its applications holds
    // an amount with more places than `decimals`.
    static QString heldPastThePlaces(const Side &side, int decimals);

    // The work of a side that stores `applications` and `payments`, in the
    // units passed() counts: each application read and written, each payment.
    static qint64 work(qint64 applications, qint64 payments) { return 2 * applications + payments; }

    // Settles the next piece, the balances of the documents whose
    // applications it wrote to `keeper`; false, with the reason on the
    // connection, when a statement failed.
    bool settleNextPiece(BalanceKeeper &keeper);
    // Whether the last piece was settled.
    bool finished() const { return m_stage == Stage::Finished; }
    // How much of work(applications, payments) the pieces settled so far did.
    qint64 passed(qint64 applications, qint64 payments) const;
    // The payments whose amounts it changed.
    int settledPayments() const { return m_settledPayments; }

private:
    enum class Stage { Applications, Payments, Writes, Finished };

    struct Application
    {
        QString payment;  // its payment's number
        Money stored;
        Money settled;
        QString word;
        std::int64_t document = 0;
    };
    // A changed application to write, and the document whose balance follows.
    struct ApplicationWrite
    {
        db::BatchStep write;
        QString word;
        std::int64_t document = 0;
    };

    bool readApplicationsPastThePlaces();
    bool readApplicationsOf(const PaidKind &kind);
    void takeApplicationWrites();
    bool settlePayments();
    bool writeApplications(BalanceKeeper &keeper);
    qint64 runsPassed(qint64 rows) const;

    db::Connection &m_connection;
    const Side &m_side;
    int m_decimals;
    ShownAmountsSettlement::Shown m_shown;
    Stage m_stage = Stage::Applications;
    KeyRuns m_applicationRuns;
    KeyRuns m_paymentRuns;
    QHash<std::int64_t, Application> m_applications;  // by key
    QHash<QString, Money> m_appliedChange;             // by payment number
    std::vector<ApplicationWrite> m_applicationWrites;
    std::size_t m_written = 0;
    int m_settledPayments = 0;
};

}  // namespace tiz::core
