#pragma once

namespace tiz::core {

// A stored balance is owed only when it shows as more than nothing at the
// company's amount decimals: an earlier build's full-precision document
// paid at its shown total keeps 0.004, shown "0.00", and is paid in every
// list and picker. The least stored balance (balances are stored to
// 1/10,000) that is owed at `amountDecimals` places: half of the last place,
// which rounds up, away from zero.
double leastOwedBalance(int amountDecimals);

}  // namespace tiz::core
