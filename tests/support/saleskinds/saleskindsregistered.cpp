// Linked into every test program and benchmark that can open a document
// editor (see tiz_add_test_area): the sales kinds are registered before
// main, as the shell's startup registers them, so that no test has to.
#include "documents/sales/salesinstaller.h"

namespace {

[[maybe_unused]] const bool salesKindsRegistered = [] {
    tiz::documents::registerSalesKinds();
    return true;
}();

}  // namespace
