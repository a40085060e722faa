#pragma once

#include <QString>
#include <cstdint>

namespace Module1 {

// Mails the records of the print list gPrintKeys as one page: renders it by
// kind (documents, payments, statements of "Customer" and "Vendor" for the
// period), writes it to "<kind>.htm" in the application folder, finds the
// partner's address and the number of the record `key`, and opens the
// e-mail window with the page attached. A kind without a page does nothing;
// a failure is shown.
void MailDocument(const QString &kind, std::int32_t key, const QString &dateFrom, const QString &dateTo);

}  // namespace Module1
