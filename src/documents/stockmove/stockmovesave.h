#pragma once

namespace tiz::documents {

struct KindStrategies;
struct LineColumns;

// The steps work orders and transfers add to the sales save: the assembly
// and location checks, lines that stay out of the sales figures, and what
// arrives beside them, written in the save's one transaction: a work
// order's produced assembly (its row and its prices), a transfer's arriving
// rows at the destination.
const KindStrategies &stockMoveStrategies();

// The sales line columns and InvKey, which keeps the lines out of the sales figures.
const LineColumns &stockMoveLineColumns();

}  // namespace tiz::documents
