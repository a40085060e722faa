#pragma once

#include "layouts/kit/layoutrow.h"

#include <optional>
#include <vector>

namespace tiz::layouts {

struct DocumentLayoutKind;

// Everything the fixed layout of one document prints: its row, its party
// and the company (none when there is no such row), its detail rows in
// entry order (each with the item's comments as ItemComments) and the
// amount paid on it (Null when its paid view has no row).
struct FixedDocument
{
    const DocumentLayoutKind *kind = nullptr;
    LayoutRow header;
    std::optional<LayoutRow> party;
    std::optional<LayoutRow> company;
    std::vector<LayoutRow> lines;
    Value paid = Value::null();
};

}  // namespace tiz::layouts
