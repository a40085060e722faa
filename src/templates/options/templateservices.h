#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

// Installs what the template subsystem offers the rest of the program: the
// built-in texts the template combo inserts and the screen-options dialog
// behind the combo's "<Add new>". `connection` gives the open database.
void installTemplateServices(std::function<db::Connection *()> connection);

}  // namespace tiz::templates
