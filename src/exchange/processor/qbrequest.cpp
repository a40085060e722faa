// The qbXML prolog and the query requests.
#include "core/values/fieldvalues.h"
#include "exchange/modquickbooks.h"
#include "exchange/qbdate.h"
#include "exchange/processor/qbxmlenvelope.h"
#include "exchange/processor/session_p.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

namespace modQuickBooks {

namespace {

    // One query kind this module can ask for: the request element names the query, and a dated
    // query takes the date filter and line items where the others take ActiveStatus.
    struct QueryEntry
    {
        QbQueryKind kind;
        const char *requestElement;
        bool dated; // takes a date range and asks for the lines
    };

    // Kinds absent here, such as 6, have no query: queryEntry gives nullptr for them and both
    // builders refuse them.
    constexpr QueryEntry kQueries[] = {
        { 0, "CustomerQueryRq", false },
        { 2, "VendorQueryRq", false },
        { 4, "ItemQueryRq", false },
        { 8, "InvoiceQueryRq", true },
        { 11, "ShipMethodQueryRq", false },
        { 12, "CustomerMsgQueryRq", false },
        { 13, "CustomerTypeQueryRq", false },
        { 14, "JobTypeQueryRq", false },
        { 15, "VendorTypeQueryRq", false },
        { 16, "TermsQueryRq", false },
        { 17, "PaymentMethodQueryRq", false },
        { 18, "SalesTaxCodeQueryRq", false },
        { 20, "BillQueryRq", true },
        { 22, "PurchaseOrderQueryRq", true },
    };

    const QueryEntry *queryEntry(QbQueryKind kind)
    {
        for (const QueryEntry &candidate : kQueries)
            if (candidate.kind == kind)
                return &candidate;
        return nullptr;
    }

} // namespace

// The XML declaration, then a second line chosen by version: the qbxml processing instruction when
// Module1::LeadingNumber of it is 2 or more, otherwise the qbXML document type naming the version;
// the body follows with no line break.
QString QbXmlProlog(const QString &version, const QString &body)
{
    QString secondLine;
    if (Module1::LeadingNumber(version) >= 2) {
        secondLine = QStringLiteral("<?qbxml version=\"%1\"?>").arg(version);
    } else {
        // Any version other than 1.1 on this path warns once: the flag stays set until
        // CloseQbSession clears it, so later requests of the session stay silent.
        if (version != u"1.1" && !detail::gQbVersionWarningShown) {
            detail::gQbVersionWarningShown = true;
            tiz::ui::msgBox(
                QStringLiteral(
                    "You are apparently running QuickBooks 2002 Release 1, we strongly "
                    "recommend that you use QuickBooks' online update feature to obtain the "
                    "latest fixes and enhancements"),
                tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
        }
        secondLine = QStringLiteral("<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD %1//EN' "
                                    "'http://developer.intuit.com'>")
                         .arg(version);
    }
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n") + secondLine + body;
}

// fromDate and toDate are in-out, since a dated query writes back the range it used. Asking the
// host's version sends a HostQueryRq first, which may throw LinkLost.
qb::ProcessorResult<QString> BuildQueryRequest(QbQueryKind kind, QString &fromDate, QString &toDate)
{
    // An unknown kind fails before anything is sent to QuickBooks.
    if (!queryEntry(kind))
        return { {},
            qb::ProcessorError { qb::kErrorInvalidArgument,
                QStringLiteral("There is no QuickBooks query of kind %1.").arg(kind) } };
    const qb::ProcessorResult<QString> version
        = HostQbXmlVersion(gQbRequestProcessor.get(), gQbTicket);
    if (!version.ok())
        return { {}, version.error };
    // The empty QueryPiece adds neither iterator attributes nor MaxReturned.
    return { QueryRequestText(kind, fromDate, toDate, version.value, {}), std::nullopt };
}

// Derived from the request name: "InvoiceQueryRq" loses "Rq" to chop(2) and gains "Rs", giving
// "InvoiceQueryRs"; an unknown kind gives an empty name.
QString QueryResponseElement(QbQueryKind kind)
{
    const QueryEntry *entry = queryEntry(kind);
    if (!entry)
        return {};
    QString name = QLatin1String(entry->requestElement);
    name.chop(2);
    return name + QStringLiteral("Rs");
}

QString QueryRequestText(
    QbQueryKind kind, QString &fromDate, QString &toDate, const QString &version, const QueryPiece &piece)
{
    const QueryEntry *entry = queryEntry(kind);
    if (!entry)
        return {};
    qb::QbXmlEnvelope envelope(
        QLatin1String(entry->requestElement), QStringLiteral("continueOnError"));
    QDomElement request = envelope.request();
    // iteratorID is set only along with an iterator; an ID given without one is dropped.
    if (!piece.iterator.isEmpty()) {
        request.setAttribute(QStringLiteral("iterator"), piece.iterator);
        if (!piece.iteratorId.isEmpty())
            request.setAttribute(QStringLiteral("iteratorID"), piece.iteratorId);
    }
    if (piece.maxReturned > 0)
        envelope.appendText(request, QStringLiteral("MaxReturned"), QString::number(piece.maxReturned));
    if (entry->dated) {
        std::optional<QDate> from = qb::QbDate::read(fromDate);
        std::optional<QDate> to = qb::QbDate::read(toDate);
        // A half-given range is completed: a from date alone runs to today by the program's clock,
        // a to date alone starts at 1 January 1900. Dates QbDate cannot read count as not given.
        if (from && !to)
            to = tiz::ui::clock().now().date();
        if (to && !from)
            from = QDate(1900, 1, 1);
        // The range is written back in QbDate's form so the caller holds what was asked; with
        // neither date readable no filter goes in, yet line items are still asked for.
        if (from && to) {
            fromDate = qb::QbDate::write(*from);
            toDate = qb::QbDate::write(*to);
            QDomElement filter
                = envelope.appendElement(envelope.request(), QStringLiteral("TxnDateRangeFilter"));
            envelope.appendText(filter, QStringLiteral("FromTxnDate"), fromDate);
            envelope.appendText(filter, QStringLiteral("ToTxnDate"), toDate);
        }
        envelope.appendText(
            envelope.request(), QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    } else {
        // QuickBooks answers a list query with its active entries only unless
        // asked for all; the import needs the inactive ones too, to carry their
        // flag over and to name the items of older lines.
        envelope.appendText(envelope.request(), QStringLiteral("ActiveStatus"), QStringLiteral("All"));
    }
    return QbXmlProlog(version, envelope.body());
}

// The text after the last colon, so "Parent:Child" gives "Child"; without a colon lastIndexOf
// gives -1 and the whole name comes back.
QString LeafName(const QString &fullName)
{
    return fullName.mid(fullName.lastIndexOf(u':') + 1);
}

} // namespace modQuickBooks
