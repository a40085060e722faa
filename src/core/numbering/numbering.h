#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QString>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

// Proposed numbers for new documents and master data. A generator only
// proposes: nothing is written. A generator that cannot read (no LastNum row,
// a failing statement) gives no number; the connection's errors() tell why.
namespace Module1 {

// The successor of a stored number: Null and blank texts give "0000001";
// numbers give the next number with at least seven digits; a text ending in
// digits counts on in them ("INV-009" -> "INV-010"); any other text gets its
// last character raised.
QString NextNumber(const tiz::Value &value);

std::optional<QString> NextInvoiceNumber(tiz::db::Connection &connection);
std::optional<QString> NextReceiverNumber(tiz::db::Connection &connection);
std::optional<QString> NextSalesOrderNumber(tiz::db::Connection &connection);
std::optional<QString> NextPOrderNumber(tiz::db::Connection &connection);
std::optional<QString> NextEstimateNumber(tiz::db::Connection &connection);
std::optional<QString> NextWorkOrderNumber(tiz::db::Connection &connection);
std::optional<QString> NextTransferNumber(tiz::db::Connection &connection);
std::optional<QString> NextSaleReceiptNumber(tiz::db::Connection &connection);
std::optional<QString> NextVendorNumber(tiz::db::Connection &connection);
std::optional<QString> NextCustomerNumber(tiz::db::Connection &connection);
std::optional<QString> NextProductCode(tiz::db::Connection &connection);

// The queries one of the generators above starts with, for reading them
// ahead with others before it runs; none for another generator.
using NumberGenerator = std::optional<QString> (*)(tiz::db::Connection &);
std::vector<tiz::db::BatchStep> NextNumberReads(tiz::db::Connection &connection, NumberGenerator generator);

}  // namespace Module1
