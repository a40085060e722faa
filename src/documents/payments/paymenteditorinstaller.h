#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Installs the payment editor ("Payment", for customer payments and
// payments to vendors) and the applied-payments viewer ("PaymentInv") for
// the main window, the document lists and the document editors.
// `connection` gives the open database.
void installPaymentEditors(std::function<db::Connection *()> connection);
// Lets print take the captions of a payment's screen template (called by
// installPaymentEditors()).
void registerPaymentKinds();

}  // namespace tiz::documents
