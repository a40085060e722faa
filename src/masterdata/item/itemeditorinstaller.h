#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// Installs the item editor for the lists' New and Edit, the main window's
// "Create New" and the item combos' "<Add new>".
void installItemEditor(std::function<db::Connection *()> connection);

}  // namespace tiz::masterdata
