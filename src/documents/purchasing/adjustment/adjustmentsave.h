#pragma once

#include "documents/frame/save/numbers/numberdraws.h"
#include "documents/frame/save/pendingsave.h"
#include "documents/frame/save/saverefusals.h"
#include "documents/purchasing/adjustment/countedstock.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::documents {

class LineRewrite;
class frmAdjust;

// "&Save" of the adjustment. The refusals come first (no number, a number
// another receipt or adjustment has, the line markers "m" and "t"); then
// the header and one ReceiverDetail row per difference are written in one
// transaction that holds the items first and checks the number again under
// the save's lock. A count's differences are the counts less the stock read
// under the items' hold: where it moved since the window read it, the clerk
// is asked first (No stores nothing and leaves the window as it was). The rows
// stored under the number as loaded are reused in key order and those left
// over deleted; the items of the rows written and replaced take what all
// their rows give (core::ItemCosts), in the same transaction. A failure
// writes nothing and leaves the window as it was, still to be saved; a save
// whose commit got no answer is looked for before the next one writes. Once
// stored, every later save writes under the number the rows took.
class AdjustmentSave
{
public:
    explicit AdjustmentSave(frmAdjust &editor);

    // True when the adjustment was stored.
    bool run();

    // The rows the count or the stored adjustment comes to, under `number`.
    LineRewrite rows(const QString &number) const;

private:
    bool numberFree();
    bool drawAgain(const QString &taken);
    void tellDrawn(const QString &number);
    void stamp();
    bool holdItems(const QString &number);
    bool store(QString &number, std::int64_t &newKey, bool &refused);
    bool writeHeader(QString &number, LineRewrite &lines, bool &refused);
    std::vector<db::BatchStep> costs(const LineRewrite &lines) const;
    SaveRefusals refusals() const;
    void takeStored(std::int64_t key, const QString &number);
    PendingSave::Step settlePending(bool rightAfterSave);

    frmAdjust &m_editor;
    // A save whose commit got no answer, until it is known whether it stored.
    PendingSave m_pending;
    // The numbers drawn at this press, told once the adjustment is stored.
    NumberDraws m_draws;
    // A count's stock as read under the items' hold at the last attempt.
    std::optional<CountedStock> m_moved;
};

}  // namespace tiz::documents
