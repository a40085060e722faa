#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::admin {

// Installs the company form ("Company") and the security form ("Security")
// as record editors, so the main window's "Our Company" and "Securit&y"
// open them. `connection` gives the company database when a form opens
// (nullptr: not open; the form then does not open).
void installAdministrationForms(std::function<db::Connection *()> connection);

} // namespace tiz::admin
