#pragma once

#include "exchange/processor/processorerror.h"
#include "exchange/records/qbcollections.h"
#include "exchange/readoutcome.h"
#include "exchange/processor/requestprocessor.h"

#include <QString>
#include <memory>

// The QuickBooks link: one session with QuickBooks' request processor, the
// qbXML requests sent through it and the reader of its responses.
namespace modQuickBooks {

// The number naming one query; the request builder and the response reader
// agree on it (0 customers, 2 vendors, 4 items, 8 invoices, 11 ship methods,
// 12 customer messages, 13 customer types, 14 job types, 15 vendor types,
// 16 terms, 17 payment methods, 18 sales tax codes, 20 bills, 22 purchase
// orders; the reader also takes 6, 19 and 21 for 8, 20 and 22).
using QbQueryKind = int;

// The session: the processor (null when there is none) and its ticket.
extern std::unique_ptr<qb::RequestProcessor> gQbRequestProcessor;
extern QString gQbTicket;

// The application name the session is opened with.
inline constexpr auto kQbApplicationName = "ZA / Vevozuza Zaraviva Var";

// Opens a new session on the company file open in QuickBooks, ending an
// earlier one first. False after the user has been told why not.
bool OpenQbSession();
// Ends the session and closes the connection; nothing without a session.
void CloseQbSession();
// Sends a request on the session. On an error of the processor the user sees
// its description, the response is left as it was and the result is False;
// a link that is gone (qb::LinkLost) is thrown, for the run to end on. An
// error status inside the response is not looked at here.
bool ProcessQbRequest(const QString &request, QString &response);
// The highest qbXML version the processor reports ("" when none); an error of
// the processor comes back, not shown, and a link that is gone is thrown
// (qb::LinkLost).
qb::ProcessorResult<QString> HostQbXmlVersion(
    qb::RequestProcessor *processor, const QString &ticket);
// "Canadian" or "US"; "" without a session.
QString QbCountry();
// The company file of the session; "" without a session.
QString QbCompanyFile();

// The whole request text: the prolog for the version, then the body.
QString QbXmlProlog(const QString &version, const QString &body);
// A query of the given kind. Dates that can be read are sent (and handed
// back) as yyyy-mm-dd; a lone from-date gets today as to-date, a lone to-date
// gets 1900-01-01 as from-date. A list query asks for inactive entries too.
// An error of the version query comes back.
qb::ProcessorResult<QString> BuildQueryRequest(
    QbQueryKind kind, QString &fromDate, QString &toDate);
// What asks for one piece of a query's answer: an iterator (its step,
// "Start" or "Continue", and the iterator's id), and at most so many records
// (0: no limit).
struct QueryPiece
{
    QString iterator;
    QString iteratorId;
    int maxReturned = 0;
};
// The request of BuildQueryRequest for a known qbXML version, asking for one
// piece; "" for a kind that has no query.
QString QueryRequestText(
    QbQueryKind kind, QString &fromDate, QString &toDate, const QString &version, const QueryPiece &piece);
// The name of the response element of a query kind ("InvoiceQueryRs"); "" for none.
QString QueryResponseElement(QbQueryKind kind);
// The part of a full name ("Tools:Hammer") after its last colon.
QString LeafName(const QString &fullName);

// Reads the response to a query of the given kind into the collections.
// False (after a message to the user) when the text is not XML, QuickBooks
// reported an error or reading failed.
bool ParseResponse(const QString &responseText, QbQueryKind kind);
// Tells the user why a response could not be read, as ParseResponse does;
// whether it was read.
bool ShowReadOutcome(const qb::ReadOutcome &outcome);

} // namespace modQuickBooks
