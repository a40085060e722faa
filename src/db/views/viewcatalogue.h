#pragma once

#include "db/views/viewengine.h"

#include <QString>
#include <span>

namespace tiz::ModuleSQL {

// A view's name and the function that writes its "CREATE VIEW" statement.
struct ViewDefinition
{
    const char *name;
    QString (*statement)(db::Engine engine);
};

// Every view, in the order in which they must be created: each view comes
// after the views it reads.
std::span<const ViewDefinition> viewCatalogue();

}  // namespace tiz::ModuleSQL
