#pragma once

#include "core/balances/shownamountssettlement.h"
#include "core/values/decimals/money.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tiz::core::settlementrule {

using Shown = ShownAmountsSettlement::Shown;

// An amount as a build showed it at `decimals` places, to the stored scale.
Money shownAmount(Money stored, int decimals, Shown shown);
Money moneyOf(const Value &stored);

// How far figures that should agree may lie apart and still agree: below a
// unit of the stored scale, as a double's error is.
QString agreeing(const QString &difference);

// Whether a column's value holds more places than `decimals`; whether any
// of the columns does.
QString pastThePlaces(const QString &column, int decimals);
QString anyPastThePlaces(const QStringList &columns, int decimals);

QString updateOf(const char *table, const QStringList &columns, const char *key);

// A set of amounts that made up a sum, settled so that they make up the sum
// settled: where they added up to `storedSum`, to `settledSum` with the
// remainders spread; else each as the build showed it, or, where
// `closingTheGap` and they then miss `settledSum` by no more than a unit
// each, brought to it a unit at a time.
std::vector<Money> settledParts(const std::vector<Money> &parts, Money storedSum, Money settledSum, int decimals,
                                Shown shown, bool closingTheGap = false);

}  // namespace tiz::core::settlementrule
