#include "exchange/qbexport/runs/unansweredadds.h"

#include "exchange/modquickbooks.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/answers/invoiceexchange.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "exchange/qbexport/runs/runlog.h"
#include "exchange/processor/qbxmlenvelope.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"

#include <QDomDocument>

namespace qb {

namespace unansweredadds_detail {

    QString childText(const QDomElement &parent, const char *name)
    {
        return parent.firstChildElement(QLatin1String(name)).text();
    }

    QString folded(const QString &text)
    {
        return text.trimmed().toCaseFolded();
    }

} // namespace unansweredadds_detail

UnansweredAdds::UnansweredAdds(tiz::db::Connection &connection)
    : m_connection(connection)
    , m_taxCodes(connection)
{
}

bool UnansweredAdds::isMarked(const ExportRow &row)
{
    return row.text("TxnID").trimmed().isEmpty() && UnansweredAddMark::fromText(row.text("QbCopy"));
}

UnansweredAddMark UnansweredAdds::sentAdd(TaxCodeNames &taxCodes, InvoiceTextWriter &writer, const InvoiceToSend &invoice)
{
    if (const std::optional<UnansweredAddMark> kept = UnansweredAddMark::fromText(invoice.row.text("QbCopy"));
        kept && kept->knowsWhatWasSent())
        return *kept;
    // The add request as it was sent: built again from the same rows.
    const InvoiceRequestText request = buildInvoiceRequest(taxCodes, writer,
        { invoice.row, invoice.details, nullptr, {} }, modQuickBooks::NewMessageSetId(), 0, {});
    return UnansweredAddMark::of(request.header, invoice.details, *request.lines);
}

void UnansweredAdds::mark(const InvoiceToSend &invoice)
{
    const QString text = sentAdd({ invoice.row, invoice.details, nullptr, {} }).toText();
    if (!m_connection.execute(QStringLiteral("UPDATE Invoice SET QbCopy = ? WHERE InvKey = ?"),
            { text, int(invoice.row.key("InvKey")) }))
        throw ExportFailure(tiz::errorDescriptions(m_connection.errors()));
}

std::optional<QString> UnansweredAdds::heldAnswer(const QString &customer, const QString &response, QString *why)
{
    *why = QStringLiteral("QuickBooks did not answer the question");
    using namespace unansweredadds_detail;
    QDomDocument document;
    if (!document.setContent(response))
        return std::nullopt;
    QDomElement answer = document.elementsByTagName(QStringLiteral("InvoiceQueryRs")).item(0).toElement();
    const QString status = answer.attribute(QStringLiteral("statusCode"));
    if (status == u"1") // none of that number
        return QString();
    if (status != u"0")
        return std::nullopt;
    // QuickBooks keeps numbers that repeat: the customer tells which is this
    // one, and two of the customer's under the number tell nothing.
    QDomElement found;
    for (QDomElement ret = answer.firstChildElement(QStringLiteral("InvoiceRet")); !ret.isNull();) {
        const QDomElement next = ret.nextSiblingElement(QStringLiteral("InvoiceRet"));
        const QDomElement customerRef = ret.firstChildElement(QStringLiteral("CustomerRef"));
        if (folded(childText(customerRef, "FullName")) == folded(customer)) {
            if (!found.isNull()) {
                *why = QStringLiteral("QuickBooks holds more than one invoice of that number for the customer");
                return std::nullopt;
            }
            found = ret;
        } else {
            answer.removeChild(ret);
        }
        ret = next;
    }
    return found.isNull() ? QString() : document.toString(-1);
}

UnansweredAdds::Answer UnansweredAdds::ask(const InvoiceToSend &invoice)
{
    const QString number = invoice.row.text("InvNomer");
    const auto cannotAsk = [&](const QString &why) {
        RunLog::write(QStringLiteral("Invoice %1 was sent before, no answer came, and QuickBooks could not be asked "
                                     "whether it holds it (%2): it was not sent again. Look in QuickBooks.")
                          .arg(number, why));
        return Answer { Asked::Unknown, std::nullopt, why };
    };
    // Asked by what the add carried: the number and customer may have
    // changed here since.
    const UnansweredAddMark sent = sentAdd(invoice);
    const ProcessorResult<QString> version = modQuickBooks::HostQbXmlVersion(
        modQuickBooks::gQbRequestProcessor.get(), modQuickBooks::gQbTicket);
    if (!version.ok())
        return cannotAsk(version.error->description);
    QbXmlEnvelope envelope(QStringLiteral("InvoiceQueryRq"), QStringLiteral("continueOnError"));
    envelope.appendText(envelope.request(), QStringLiteral("RefNumber"), sent.number());
    envelope.appendText(envelope.request(), QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    QString response;
    if (!modQuickBooks::ProcessQbRequest(modQuickBooks::QbXmlProlog(version.value, envelope.body()), response))
        return cannotAsk(QStringLiteral("the request could not be sent"));
    QString why;
    const std::optional<QString> held = heldAnswer(sent.customer(), response, &why);
    if (!held)
        return cannotAsk(why);
    if (held->isEmpty())
        return { Asked::Absent, std::nullopt, {} };
    // QuickBooks holds what the add carried, line for line: the rows still
    // here take the ids of their lines, and the copy is what QuickBooks
    // holds, so that what changed here since the add is sent.
    const QString queryName = QStringLiteral("InvoiceQuery");
    const std::optional<QList<AnsweredLine>> lines = InvoiceExchange::answerLines(*held, queryName);
    std::optional<InvoiceExchange::Held> heldInvoice = InvoiceExchange::answerInvoice(*held, queryName);
    QDomDocument document;
    document.setContent(*held);
    const QDomElement ret = document.elementsByTagName(QStringLiteral("InvoiceRet")).item(0).toElement();
    const QString txnId = unansweredadds_detail::childText(ret, "TxnID");
    if (!lines || !heldInvoice || txnId.isEmpty())
        return cannotAsk(QStringLiteral("its answer names no invoice"));
    InvoiceExchange::afterUnansweredAdd(answeredHeader(ret, sent.header()), invoice.details, sent, *lines)
        .store(m_connection, invoice.row.key("InvKey"), txnId);
    return { Asked::Taken, std::move(heldInvoice), {} };
}

} // namespace qb
