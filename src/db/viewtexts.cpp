#include "db/viewtexts.h"

namespace ModuleSQL {

QList<ViewText> viewTexts(tiz::db::Engine)
{
    return {};
}

}  // namespace ModuleSQL
