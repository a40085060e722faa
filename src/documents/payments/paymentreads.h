#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::core {
class RowRecheck;
}

namespace tiz::documents {

struct PaymentSide;

// The queries a payment's load runs, by their exact text and values, so a
// load and the read-back after a save can send them ahead together: the
// payment row, its party's name, its application rows, its screen template
// and the lists the load filled last time for the kind.
class PaymentReads
{
public:
    PaymentReads(const QString &kind, const PaymentSide &side) : m_regim(kind), m_kind(kind.toLower()), m_side(side)
    {
    }

    db::BatchStep header(std::int64_t key) const;
    db::BatchStep applications(const QString &number) const;
    // The stored payment's header read again after its application rows,
    // and its look whether it is the header read before them.
    core::RowRecheck headerAgain() const;
    // Nothing for no party (no query runs then).
    std::vector<db::BatchStep> party(std::int32_t key) const;
    // The screen template the payment shows; nothing for none.
    static std::vector<db::BatchStep> screenTemplate(std::int64_t templateKey);
    // The lists' queries: those the fillers state up front, and those of
    // the kind's latest load.
    std::vector<db::BatchStep> lists() const;
    void rememberLists(std::vector<db::BatchStep> reads) const;
    // A new payment's screen template is known only once the template list
    // is read: the screens of the kind's templates go ahead with that list,
    // so the first new payment of a session opens in one exchange too.
    db::BatchStep kindScreenTemplates() const;
    // Everything the load of the stored payment runs (its header again
    // after its rows).
    std::vector<db::BatchStep> stored(std::int64_t key, const QString &number, std::int32_t party,
                                      std::int64_t templateKey) const;

private:
    QString m_regim;
    QString m_kind;
    const PaymentSide &m_side;
};

}  // namespace tiz::documents
