#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <span>

namespace ModuleSQL {

// A view's name and the function that writes its "CREATE VIEW" statement.
struct ViewDefinition
{
    const char *name;
    QString (*statement)(tiz::db::Engine engine);
};

// Every view, in the order in which they must be created: each view comes
// after the views it reads.
std::span<const ViewDefinition> viewCatalogue();

}  // namespace ModuleSQL
