#include "exchange/qbexport/runs/importedinvoicecopies.h"

#include "exchange/qbexport/answers/invoiceexchange.h"
#include "exchange/qbexport/copies/discountquantities.h"
#include "exchange/qbexport/copies/invoicebaseline.h"
#include "exchange/qbexport/copies/unansweredaddmark.h"
#include "exchange/qbexport/runs/unansweredadds.h"

namespace qb {

namespace importedinvoicecopies_detail {

    // QuickBooks' lines as an answer gives them: groups with their components.
    QList<AnsweredLine> answeredLines(const QList<std::shared_ptr<InvoiceItem>> &lines)
    {
        QList<AnsweredLine> answered;
        const InvoiceBaseline held = InvoiceBaseline::ofHeld({}, lines);
        for (const CopiedLine &line : held.lines()) {
            if (!line.group.isEmpty() && !answered.isEmpty())
                answered.last().components.append(line);
            else
                answered.append({ line, {} });
        }
        return answered;
    }

} // namespace importedinvoicecopies_detail

ImportedInvoiceCopies::ImportedInvoiceCopies(tiz::db::Connection &connection)
    : m_connection(connection)
    , m_invoices(connection)
    , m_taxCodes(connection)
    , m_marked(connection)
{
}

ImportedInvoiceCopies::~ImportedInvoiceCopies() = default;

void ImportedInvoiceCopies::keep(std::int32_t invKey, const QString &editSequence)
{
    const InvoiceRead::Invoice invoice = m_invoices.read(invKey);
    QMap<QString, QString> header = localInvoiceHeader(m_taxCodes, invoice.row);
    header.insert(InvoiceCopy::editSequenceKey(), editSequence);
    InvoiceCopy::keepTax(header, invoice.row);
    InvoiceExchange::asStored(header, invoice.lines).store(m_connection, invKey);
}

ImportedInvoiceCopies::SinceExchange ImportedInvoiceCopies::changedHere(std::int32_t invKey, const HeldInvoice &held)
{
    const InvoiceRead::Invoice invoice = m_invoices.read(invKey);
    const std::optional<InvoiceCopy> copy = InvoiceCopy::fromText(invoice.row.text("QbCopy"));
    if (copy && copy->header.contains(InvoiceCopy::refusedKey()))
        return SinceExchange::Refused;
    // A fixed discount taken more than once on one line is never sent (the
    // export names it): QuickBooks takes it once, so its invoice bills
    // another total than the one billed and paid here.
    if (DiscountQuantities(invoice.lines).any())
        return SinceExchange::Unsendable;
    if (!copy)
        return SinceExchange::Unchanged;
    // Judged as the export judges it: what it would send is what changed.
    const InvoiceRequestText request = buildInvoiceRequest(
        m_taxCodes, m_writer, { invoice.row, invoice.lines, held.invoice, held.lines }, QString(), 0, {});
    return request.body.isEmpty() ? SinceExchange::Unchanged : SinceExchange::Changed;
}

void ImportedInvoiceCopies::takeHeld(std::int32_t invKey, const HeldInvoice &held)
{
    const InvoiceRead::Invoice invoice = m_invoices.read(invKey);
    const UnansweredAddMark sent
        = UnansweredAdds::sentAdd(m_taxCodes, m_writer, { invoice.row, invoice.lines, nullptr, {} });
    // The fields the add carried, as QuickBooks holds them.
    const QMap<QString, QString> heldHeader = heldInvoiceHeader(*held.invoice);
    QMap<QString, QString> header = sent.header();
    for (auto field = header.begin(); field != header.end(); ++field)
        if (!field.value().isEmpty())
            field.value() = heldHeader.value(field.key());
    header.insert(InvoiceCopy::editSequenceKey(), (*held.invoice)[cInvoice::EditSequence]);
    InvoiceExchange::afterUnansweredAdd(
        header, invoice.lines, sent, importedinvoicecopies_detail::answeredLines(held.lines))
        .store(m_connection, invKey, (*held.invoice)[cInvoice::TxnID]);
}

} // namespace qb
