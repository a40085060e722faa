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
// a number of digits alone gives the next in its own width ("0000041" ->
// "0000042", "1003" -> "1004"), any other number the next with at least
// seven digits; a text ending in
// digits counts on in them ("INV-009" -> "INV-010"); any other text gets its
// last character raised.
QString NextNumber(const tiz::Value &value);

// The padded kinds (invoices, receipts) find their number in the same
// round trips however many numbers after the recorded one are taken (the
// point of sale's and the adjustments' numbers are not recorded in LastNum).
std::optional<QString> NextInvoiceNumber(tiz::db::Connection &connection);
// Where a station's last search for an invoice number started: the
// successor of the number LastNum recorded; empty before the first.
struct ReceiptNumberTrail
{
    QString first;
};
// NextInvoiceNumber for a station saving receipt after receipt: with a
// `trail`, the questions of the station's last search go with the read of
// LastNum, so while LastNum stands the station finds its next number in
// one exchange; the trail then records this search. `along`: the caller's
// own reads, sent in the search's exchange.
std::optional<QString> NextInvoiceNumberPastReceipts(tiz::db::Connection &connection,
                                                     ReceiptNumberTrail *trail = nullptr,
                                                     const std::vector<tiz::db::BatchStep> &along = {});
// The reads that search starts with, to be read ahead with others.
std::vector<tiz::db::BatchStep> InvoiceNumberPastReceiptsReads(tiz::db::Connection &connection,
                                                               const ReceiptNumberTrail &trail);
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

// A new customer payment's number (or a payment to vendors'), padded: the
// successor of the number recorded, or the lowest free number past it when
// that is stored.
std::optional<QString> NextPaymentNumber(tiz::db::Connection &connection, bool toVendors);
// The query NextPaymentNumber starts with, to be read ahead with others:
// the counter and the search past the stored numbers in one.
tiz::db::BatchStep PaymentNumberRead(const tiz::db::Connection &connection, bool toVendors);

// The number to draw when `taken`, proposed by `generator`, proved stored
// meanwhile: the generator's search from past the higher of `taken` and the
// number recorded, so draw after draw rises and never comes back to one
// found taken.
std::optional<QString> NextNumberPast(tiz::db::Connection &connection, std::optional<QString> (*generator)(tiz::db::Connection &),
                                      const QString &taken);
// The same for customer payments (or payments to vendors), padded: the
// lowest free number past the higher of `taken` and the number recorded.
std::optional<QString> NextPaymentNumberPast(tiz::db::Connection &connection, bool toVendors, const QString &taken);

// The queries one of the generators above starts with, for reading them
// ahead with others before it runs; none for another generator.
using NumberGenerator = std::optional<QString> (*)(tiz::db::Connection &);
std::vector<tiz::db::BatchStep> NextNumberReads(tiz::db::Connection &connection, NumberGenerator generator);

}  // namespace Module1
