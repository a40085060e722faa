#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// Installs the customer and vendor editor ("CustDet") for the main window's
// and the lists' New and Edit and behind the "<Add new>" entries of the
// customer and vendor boxes, and the summary ("CustomData") for the Balance
// commands. `connection` gives the company database when one opens
// (nullptr: not open; nothing opens then).
void installPartyEditors(std::function<db::Connection *()> connection);

}  // namespace tiz::masterdata
