#pragma once

#include "platform/db/batchstep.h"
#include "templates/screen/screentemplatetext.h"

#include <QList>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// The records of the screen template stored under `key`; nullopt when no
// template has that key. A failed read throws with the engine's message:
// it is never taken for a missing template.
std::optional<QList<templates::ScreenTemplateRecord>> readStoredScreenTemplate(db::Connection &connection,
                                                                               std::int64_t key);
// The query readStoredScreenTemplate() runs, for reading it ahead.
db::BatchStep storedScreenTemplateRead(std::int64_t key);

}  // namespace tiz::documents
