#pragma once

#include "core/balances/applieddocuments.h"
#include "core/balances/namedrows.h"
#include "documents/frame/save/numbers/numberdraws.h"
#include "documents/frame/save/pendingsave.h"
#include "documents/frame/save/saverefusals.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::documents {

class Payment;

// "&Save" of the payment editor. The refusals come first; then the payment
// row, its application rows (added, changed and deleted), the stored
// balance due of every document they apply to or applied to and, for a new
// payment, the last number used are written in one transaction that checks
// the number again under the write lock: the payment is stored whole or not
// at all. A save that fails leaves the open payment as it was, still to be
// saved; one that succeeds reads it back.
class PaymentSave
{
public:
    explicit PaymentSave(Payment &editor);

    // True when the payment was stored.
    bool run();

private:
    bool partyPresent();
    bool numberFree();
    void stamp();
    bool documentsPresent(const core::NamedRows &named);
    std::int64_t namedAnew(const char *column) const;
    std::optional<core::NamedParty> namedParty() const;
    std::vector<core::NamedRecords> namedRecords() const;
    bool drawAgain(const QString &taken);
    void tellDrawn();
    bool store(std::int64_t &newKey, bool &refused);
    bool writeHeader(QString &number, bool &refused);
    SaveRefusals refusals() const;
    void takeStored(std::int64_t key);
    PendingSave::Step settlePending(bool rightAfterSave);

    Payment &m_editor;
    // A save whose commit got no answer, until it is known whether it stored.
    PendingSave m_pending;
    // The numbers drawn at this press, told once the payment is stored.
    NumberDraws m_draws;
};

}  // namespace tiz::documents
