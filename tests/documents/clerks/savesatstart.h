#pragma once

#include "documents/clerks/clerksession.h"
#include "documents/clerks/transactionstarts.h"

#include <cstddef>
#include <functional>

namespace tiz::test {

// What saveAsTheOtherSavesAtItsStart() saw of the two saves.
struct SavesAtStart
{
    bool mine = false;           // this clerk's save stored
    bool theirs = false;         // the other clerk's save stored
    std::size_t stepsLeft = 0;   // 1 when this clerk's save started no transaction
};

// This clerk's save `mine`, with the other clerk's save `theirs` run as the
// first transaction of it starts (after its check of the number, before the
// server has seen a row of it): the two clerks' race for one number, placed
// by the program's own steps. `session` counts this clerk's transactions and
// rows; the other's are kept out of it while they run.
inline SavesAtStart saveAsTheOtherSavesAtItsStart(ClerkSession &session, const std::function<bool()> &mine,
                                                  const std::function<bool()> &theirs)
{
    SavesAtStart saves;
    TransactionStarts starts({ [&] {
        session.othersTurn = true;
        saves.theirs = theirs();
        session.othersTurn = false;
    } });
    saves.mine = mine();
    saves.stepsLeft = starts.left();
    return saves;
}

}  // namespace tiz::test
