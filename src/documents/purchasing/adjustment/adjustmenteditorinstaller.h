#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Installs "frmAdjust", the adjustment window, as the document list opens
// it: one window for every adjustment, loaded afresh each time.
void installAdjustmentEditor(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
