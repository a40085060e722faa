#include "exchange/qbexport/runs/unansweredadds.h"

#include "exchange/modquickbooks.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/answers/invoiceexchange.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "exchange/qbexport/runs/runlog.h"
#include "exchange/qbxmlenvelope.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"

#include <QDomDocument>

namespace qb {

namespace unansweredadds_detail {

    // What the copy column holds of an invoice whose add went unanswered: no
    // copy reads it as one.
    const QString kMark = QStringLiteral("sent, no answer");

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
    return row.text("TxnID").trimmed().isEmpty() && row.text("QbCopy") == unansweredadds_detail::kMark;
}

void UnansweredAdds::mark(std::int32_t invKey)
{
    if (!m_connection.execute(QStringLiteral("UPDATE Invoice SET QbCopy = ? WHERE InvKey = ?"),
            { unansweredadds_detail::kMark, int(invKey) }))
        throw ExportFailure(tiz::errorDescriptions(m_connection.errors()));
}

std::optional<QString> UnansweredAdds::heldAnswer(const ExportRow &row, const QString &response, QString *why)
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
        const QDomElement customer = ret.firstChildElement(QStringLiteral("CustomerRef"));
        if (folded(childText(customer, "FullName")) == folded(row.text("CustomerName"))) {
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
    const ProcessorResult<QString> version = modQuickBooks::HostQbXmlVersion(
        modQuickBooks::gQbRequestProcessor.get(), modQuickBooks::gQbTicket);
    if (!version.ok())
        return cannotAsk(version.error->description);
    QbXmlEnvelope envelope(QStringLiteral("InvoiceQueryRq"), QStringLiteral("continueOnError"));
    envelope.appendText(envelope.request(), QStringLiteral("RefNumber"), QbLimits::cut(u"InvoiceAdd", u"RefNumber", number));
    envelope.appendText(envelope.request(), QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    QString response;
    if (!modQuickBooks::ProcessQbRequest(modQuickBooks::QbXmlProlog(version.value, envelope.body()), response))
        return cannotAsk(QStringLiteral("the request could not be sent"));
    QString why;
    const std::optional<QString> held = heldAnswer(invoice.row, response, &why);
    if (!held)
        return cannotAsk(why);
    if (held->isEmpty())
        return { Asked::Absent, std::nullopt, {} };
    // QuickBooks holds what the unanswered add carried, line for line; the
    // lines here take its ids in that order, and the copy what QuickBooks
    // holds, so that what changed here since the add is sent.
    const QString queryName = QStringLiteral("InvoiceQuery");
    const InvoiceRequestText request = buildInvoiceRequest(m_taxCodes, m_writer, { invoice.row, invoice.details, nullptr, {} },
        modQuickBooks::NewMessageSetId(), 0, {});
    const std::optional<QList<AnsweredLine>> lines = InvoiceExchange::answerLines(*held, queryName);
    std::optional<InvoiceExchange::Held> heldInvoice = InvoiceExchange::answerInvoice(*held, queryName);
    QDomDocument document;
    document.setContent(*held);
    const QDomElement ret = document.elementsByTagName(QStringLiteral("InvoiceRet")).item(0).toElement();
    const QString txnId = unansweredadds_detail::childText(ret, "TxnID");
    if (!lines || !heldInvoice || txnId.isEmpty())
        return cannotAsk(QStringLiteral("its answer names no invoice"));
    InvoiceExchange::answered(answeredHeader(ret, request.header), invoice.details, *request.lines, *lines,
        InvoiceExchange::Kept::AsAnswered)
        .store(m_connection, invoice.row.key("InvKey"), txnId);
    return { Asked::Taken, std::move(heldInvoice), {} };
}

} // namespace qb
