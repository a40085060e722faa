#pragma once

namespace tiz::shell {

// Installs the list forms the main window docks: the master-data list
// (customers, vendors, items, locations and the lookup lists) and the document
// list of the eleven document kinds.
void installListForms();

} // namespace tiz::shell
