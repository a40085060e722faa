#pragma once

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

// The add requests of the export: simple list entries and payment terms,
// the identifiers adds carry, and reading one value from an answer. Each
// needs the open session of the QuickBooks link.
namespace modQuickBooks {

// "X" and the local date and time as yyyymmddThhmmss (16 characters): the
// start of the newMessageSetID of an add, which ends in its request number.
QString NewMessageSetId();

// The number of the next request this program sends (1 for the first):
// every add and modification carries its own as its requestID and at the
// end of its newMessageSetID, whether the requests before it were taken or
// refused, so QuickBooks never mistakes one message set for another.
int NextRequestNumber();

// The qbXML element base name of a ProdType ("ItemInventory" for 2); "" for
// a type that has none.
QString ItemElementName(int prodType);

// Adds a list entry of one kind ("PaymentMethod", "CustomerType",
// "VendorType", "SalesTaxCode", "ShipMethod", "CustomerMsg"). A sales tax
// code carries IsTaxable ("true" when isTaxable is empty) and its
// description when there is one. True when QuickBooks took it (a warning is
// shown first); False when it could not be sent or read or QuickBooks
// refused it (shown). Nothing is written locally.
bool AddListEntry(const QString &kind, const QString &name, const QString &isTaxable = {},
    const QString &description = {});

// Adds the PaymentTerms row with that key as standard or date-driven terms.
// False without a request when there is no such row, otherwise as
// AddListEntry.
bool AddTermsEntry(tiz::db::Connection &connection, std::int32_t termsKey);

// The text of the first element of that name inside the records of the
// answer to a request ("InvoiceAdd" answers in InvoiceAddRs); "" for a
// response of up to 9 characters (silently), one that is not XML or reports
// an error (both shown), or when there is no such element.
QString ResponseValue(
    const QString &response, const QString &requestName, const QString &elementName);

} // namespace modQuickBooks
