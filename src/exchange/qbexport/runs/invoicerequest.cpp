#include "exchange/qbexport/runs/invoicerequest.h"

#include "core/values/lookups.h"
#include "exchange/records/customer.h"
#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/answers/answerstatus.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "core/quickbooks/quickbooksitems.h"
#include "exchange/qbexport/requests/customertaxcode.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbexport/copies/discountquantities.h"
#include "exchange/qbexport/copies/invoicelines.h"
#include "exchange/qbexport/copies/invoicebaseline.h"
#include "exchange/qbexport/answers/invoiceexchange.h"
#include "exchange/qbexport/answers/quickbooksbill.h"
#include "exchange/qbexport/copies/invoicelinelist.h"
#include "exchange/qbexport/requests/partyadds.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "exchange/qbexport/requests/quickbooksholding.h"
#include "exchange/qbexport/runs/runlog.h"
#include "exchange/records/shipmethod.h"
#include "exchange/records/terms.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/providererror.h"

#include "core/values/decimals/money.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace qb {

namespace invoicerequest_detail {

    // How a local value is read and compared with QuickBooks' copy.
    enum class Compare {
        Plain, // written when not empty; modified when the texts differ
        Folded, // as Plain, compared upper-cased
        Date, // written when not Null; modified when not Null and different
        Flag, // written only when true; modified when different, upper-cased
    };

    // One header field: inside block (an address or a reference) or alone.
    struct HeaderField
    {
        const char *block; // nullptr for a field of its own
        const char *element;
        const char *column;
        Compare compare;
        int held; // cInvoice member
    };

    // The header of InvoiceAdd and InvoiceMod in the order qbXML requires.
    const QList<HeaderField> kHeaderFields {
        { "CustomerRef", "FullName", "CustomerName", Compare::Folded, cInvoice::CustomerRef_FullName },
        { nullptr, "TxnDate", "Date", Compare::Date, cInvoice::TxnDate },
        { nullptr, "RefNumber", "InvNomer", Compare::Plain, cInvoice::RefNumber },
        { "BillAddress", "Addr1", "BillAddress1", Compare::Plain, cInvoice::BillAddress_Addr1 },
        { "BillAddress", "Addr2", "BillAddress2", Compare::Plain, cInvoice::BillAddress_Addr2 },
        { "BillAddress", "Addr3", "BillAddress3", Compare::Plain, cInvoice::BillAddress_Addr3 },
        { "BillAddress", "Addr4", "BillAddress4", Compare::Plain, cInvoice::BillAddress_Addr4 },
        { "BillAddress", "City", "BillCity", Compare::Plain, cInvoice::BillAddress_City },
        { "BillAddress", "State", "BillState", Compare::Plain, cInvoice::BillAddress_State },
        { "BillAddress", "PostalCode", "BillPostalCode", Compare::Plain, cInvoice::BillAddress_PostalCode },
        { "BillAddress", "Country", "BillCountry", Compare::Plain, cInvoice::BillAddress_Country },
        { "ShipAddress", "Addr1", "ShipTo1", Compare::Plain, cInvoice::ShipAddress_Addr1 },
        { "ShipAddress", "Addr2", "ShipTo2", Compare::Plain, cInvoice::ShipAddress_Addr2 },
        { "ShipAddress", "Addr3", "ShipTo3", Compare::Plain, cInvoice::ShipAddress_Addr3 },
        { "ShipAddress", "Addr4", "ShipTo4", Compare::Plain, cInvoice::ShipAddress_Addr4 },
        { "ShipAddress", "City", "ShipCity", Compare::Plain, cInvoice::ShipAddress_City },
        { "ShipAddress", "State", "ShipState", Compare::Plain, cInvoice::ShipAddress_State },
        { "ShipAddress", "PostalCode", "ShipPostalCode", Compare::Plain, cInvoice::ShipAddress_PostalCode },
        { "ShipAddress", "Country", "ShipCountry", Compare::Plain, cInvoice::ShipAddress_Country },
        { nullptr, "PONumber", "POrder", Compare::Plain, cInvoice::PONumber },
        { "TermsRef", "FullName", "PaymentTerm", Compare::Plain, cInvoice::TermsRef_FullName },
        { nullptr, "DueDate", "DateRequired", Compare::Date, cInvoice::DueDate },
        { nullptr, "ShipDate", "DateShip", Compare::Date, cInvoice::ShipDate },
        { "ShipMethodRef", "FullName", "ShippingMethod", Compare::Plain, cInvoice::ShipMethodRef_FullName },
        { "ItemSalesTaxRef", "FullName", "", Compare::Plain, cInvoice::ItemSalesTaxRef_FullName },
        { nullptr, "Memo", "Statement", Compare::Plain, cInvoice::Invoice_Memo },
        { "CustomerMsgRef", "FullName", "Comments", Compare::Plain, cInvoice::CustomerMsgRef_FullName },
        { nullptr, "IsToBePrinted", "TOBEPRINTED", Compare::Flag, cInvoice::IsToBePrinted },
        { "CustomerSalesTaxCodeRef", "FullName", "", Compare::Plain,
            cInvoice::CustomerSalesTaxCodeRef_FullName },
    };

    // Header money QuickBooks keeps no place for: the invoice editor moves
    // shipping and a discount into lines of QuickBooks' items at the save,
    // and refuses a second tax. An invoice that carries any (stored before,
    // or written on another road) is named, never sent without it.
    const char *const kUnheldMoney[][2] = {
        { "Shipping", "shipping" },
        { "Discount", "a header discount" },
        { "Tax2", "a second tax" },
    };

    QString unheldMoneyOf(const ExportRow &row)
    {
        QStringList carried;
        for (const auto &money : kUnheldMoney)
            if (row.number(money[0]) != 0)
                carried << QString::fromLatin1(money[1]);
        return carried.join(QStringLiteral(", "));
    }

    // QuickBooks taxes an invoice at its sales tax item's rate only, and one
    // added without an item by its customer's. An invoice QuickBooks will
    // hold that bills a tax at a rate and names no item QuickBooks holds (a
    // register's sale at a rate QuickBooks holds no item of) would be billed
    // otherwise there: the sentence naming it, nothing when it may go. (A
    // tax read from QuickBooks without a rate is QuickBooks' own figure.)
    std::optional<QString> untaxedByItem(TaxCodeNames &taxCodes, const ExportRow &row)
    {
        const bool heldItem = !taxCodes.taxItemName(row.key("TaxCode")).isEmpty();
        if (heldItem || row.number("Tax") == 0 || row.number("TaxRate") == 0
            || !heldOrWillBeHeld({ !row.text("TxnID").trimmed().isEmpty(), taxCodes.heldCode(taxCodes.appliedCode(row)),
                heldItem }))
            return std::nullopt;
        const QString rate = QString::number(row.number("TaxRate"), 'g', 12);
        return QStringLiteral("The invoice %1 was not sent: it bills a sales tax of %2 % and names no sales tax item "
                              "QuickBooks holds, and QuickBooks taxes an invoice at the rate of its sales tax item "
                              "only, so it would bill another tax. Add a sales tax item of %2 % (a single item, not "
                              "a group) in QuickBooks and import the items: the next export sends the invoice with "
                              "it, billed as it is here.")
            .arg(row.text("InvNomer"), rate);
    }

    // The header columns the run's query joins in from other tables.
    const QStringList kJoinedColumns { "CustomerName", "PaymentTerm", "ShippingMethod" };

    // The local value of a field; none when a date is Null.
    std::optional<QString> localValue(TaxCodeNames &taxCodes, const ExportRow &row, const HeaderField &field)
    {
        if (field.compare == Compare::Date)
            return row.qbDate(field.column);
        if (field.compare == Compare::Flag)
            return row.flag(field.column) ? QStringLiteral("true") : QStringLiteral("false");
        if (qstrcmp(field.element, "FullName") == 0 && qstrcmp(field.block, "CustomerSalesTaxCodeRef") == 0)
            return taxCodes.name(row.key("TaxCodeCust"));
        if (qstrcmp(field.element, "FullName") == 0 && qstrcmp(field.block, "ItemSalesTaxRef") == 0)
            return taxCodes.taxItemName(row.key("TaxCode"));
        // Cut as QuickBooks cuts it, so that its copy compares equal next time.
        return QbLimits::cut(QString::fromLatin1(field.block ? field.block : "InvoiceAdd"),
            QString::fromLatin1(field.element), row.text(field.column));
    }

    // The key a header field is kept by in an invoice's copy ("BillAddress/Addr1").
    QString keyOf(const HeaderField &field)
    {
        if (!field.block)
            return QString::fromLatin1(field.element);
        return QString::fromLatin1(field.block) + u'/' + QString::fromLatin1(field.element);
    }

    // The header as it stands here, by the keys of a copy; a Null date is left out.
    QMap<QString, QString> localHeader(TaxCodeNames &taxCodes, const ExportRow &row)
    {
        QMap<QString, QString> header;
        for (const HeaderField &field : kHeaderFields)
            if (const std::optional<QString> local = localValue(taxCodes, row, field))
                header.insert(keyOf(field), *local);
        return header;
    }

    // The header fields an import writes from QuickBooks' invoice; the
    // others keep what they held here.
    bool importWrites(const QString &key)
    {
        static const QStringList written { "CustomerRef/FullName", "TxnDate", "RefNumber", "DueDate", "PONumber",
            "IsToBePrinted" };
        return written.contains(key);
    }

    // Whether the field goes into the request: for an add when it holds
    // something, for a modification when it changed here since the baseline.
    bool written(const HeaderField &field, const std::optional<QString> &local, const InvoiceBaseline *baseline)
    {
        if (!local)
            return false;
        if (!baseline) {
            if (field.compare == Compare::Flag)
                return *local == u"true";
            return !local->isEmpty();
        }
        const QString key = keyOf(field);
        const QString theirs = baseline->header(key);
        bool differs = *local != theirs;
        if (field.compare == Compare::Flag) // a flag QuickBooks did not report is not set
            differs = local->toUpper() != (theirs.isEmpty() ? QStringLiteral("FALSE") : theirs.toUpper());
        else if (field.compare == Compare::Folded)
            differs = local->toUpper() != theirs.toUpper();
        if (!differs)
            return false;
        // QuickBooks refuses a reference without a name, and with it every
        // later change of the invoice: a reference emptied here is not sent.
        if (local->isEmpty() && field.block && QByteArrayView(field.block).endsWith("Ref"))
            return false;
        if (baseline->isCopy())
            return true;
        // QuickBooks' own invoice, read before copies were kept: a field the
        // import does not write is empty here unless it was filled here, and
        // a number QuickBooks does not hold was made up by the import.
        if (local->isEmpty() && !importWrites(key))
            return false;
        return !(key == u"RefNumber" && theirs.isEmpty());
    }

    // Writes one request document as it goes: elements are opened, filled
    // and closed in document order, each text escaped by the writer.
    class InvoiceDocument
    {
    public:
        InvoiceDocument(InvoiceTextWriter &writer, bool modify, const QString &messageSetId, int requestNumber)
            : m_name(modify ? QStringLiteral("InvoiceMod") : QStringLiteral("InvoiceAdd"))
            , m_writer(writer)
        {
            const QString number = QString::number(requestNumber);
            m_writer.begin();
            m_writer.open(QLatin1StringView("QBXML"));
            m_writer.open(QLatin1StringView("QBXMLMsgsRq"));
            m_writer.attribute(QLatin1StringView("onError"), QStringLiteral("continueOnError"));
            m_writer.attribute(QLatin1StringView("newMessageSetID"), messageSetId + number);
            m_writer.open(m_name + QStringLiteral("Rq"));
            m_writer.attribute(QLatin1StringView("requestID"), number);
            m_writer.open(m_name);
        }

        const QString &name() const { return m_name; }
        void open(QLatin1StringView name) { m_writer.open(name); }
        void close() { m_writer.close(); }
        void text(QLatin1StringView name, const QString &value) { m_writer.text(name, value); }
        QString body() { return m_writer.take(); }

    private:
        QString m_name;
        InvoiceTextWriter &m_writer;
    };

    // The reference kinds the run may have to add before naming them.
    bool isAddedReference(const char *block)
    {
        if (!block)
            return false;
        for (const char *name : { "CustomerRef", "TermsRef", "ShipMethodRef", "CustomerMsgRef" })
            if (qstrcmp(block, name) == 0)
                return true;
        return false;
    }

    // Appends the header; the number of fields written.
    int appendHeader(TaxCodeNames &taxCodes, InvoiceDocument &document, const InvoiceToSend &invoice,
        const InvoiceBaseline *baseline, const ReferenceAdder &addReference, QMap<QString, QString> &values)
    {
        const cInvoice *held = invoice.held.get();
        if (held) {
            document.text(QLatin1StringView("TxnID"), (*held)[cInvoice::TxnID]);
            // The sequence of the last exchange: QuickBooks refuses the change
            // when it changed the invoice too since, rather than this program
            // writing over what it never saw.
            const QString keptSequence
                = baseline && baseline->isCopy() ? baseline->header(InvoiceCopy::editSequenceKey()) : QString();
            document.text(QLatin1StringView("EditSequence"),
                keptSequence.isEmpty() ? (*held)[cInvoice::EditSequence] : keptSequence);
        }
        values = localHeader(taxCodes, invoice.row);
        int count = 0;
        const char *openBlock = nullptr; // the address or reference being written
        for (const HeaderField &field : kHeaderFields) {
            const auto found = values.constFind(keyOf(field));
            const std::optional<QString> local
                = found == values.cend() ? std::nullopt : std::optional<QString>(found.value());
            if (!written(field, local, baseline))
                continue;
            ++count;
            if (openBlock && (!field.block || qstrcmp(openBlock, field.block) != 0)) {
                document.close();
                openBlock = nullptr;
            }
            if (!field.block) {
                document.text(QLatin1StringView(field.element), *local);
                continue;
            }
            if (!openBlock) {
                const QLatin1StringView block(field.block);
                if (isAddedReference(field.block) && addReference)
                    addReference(QString(block), *local);
                document.open(block);
                openBlock = field.block;
            }
            document.text(QLatin1StringView(field.element), *local);
        }
        if (openBlock)
            document.close();
        return count;
    }

    // QuickBooks taxes an invoice it is sent a change of anew, by its tax
    // item as it stands (a group by its components, each rounded). The
    // editor retaxes an invoice QuickBooks holds that way at the clerk's
    // first change, and he may take the change back before the save:
    // retaxed here since the last exchange to another tax than QuickBooks
    // bills, with nothing else changed, the invoice goes as a change of
    // nothing, which QuickBooks then taxes as it is taxed here. Judged by
    // the tax (a group's components may change while their sum stays) and
    // by the tax the copy says the invoice billed here at the exchange: a
    // tax QuickBooks bills otherwise by itself (its own change, or its rate
    // for a request it was sent) is no change made here.
    bool retaxedHere(const ExportRow &row, const cInvoice &held, const std::optional<InvoiceCopy> &copy)
    {
        const tiz::core::Money here = tiz::core::Money::fromDouble(row.number("Tax"));
        const std::optional<tiz::core::Money> heldTax = tiz::core::Money::fromText(held[cInvoice::SalesTaxTotal]);
        if (!heldTax || here == *heldTax)
            return false;
        if (const std::optional<double> kept = copy ? copy->keptTax() : std::nullopt)
            return here != tiz::core::Money::fromDouble(*kept);
        // A copy kept before the tax was, or none: retaxed here where the
        // invoice stands at another rate than QuickBooks' too.
        bool rated = false;
        const double heldRate = held[cInvoice::SalesTaxPercentage].toDouble(&rated);
        return rated && std::abs(row.number("TaxRate") - heldRate) > 1e-9;
    }

    // QuickBooks' own invoice's header, by the keys of a copy.
    QMap<QString, QString> heldHeader(const cInvoice &held)
    {
        QMap<QString, QString> header;
        for (const HeaderField &field : kHeaderFields)
            header.insert(keyOf(field), held[field.held]);
        return header;
    }

} // namespace invoicerequest_detail

HeldInvoices::HeldInvoices()
{
    if (modQuickBooks::QbInvoices)
        for (int position = modQuickBooks::QbInvoices->count(); position >= 1; --position) { // the first one wins
            const std::shared_ptr<cInvoice> invoice = modQuickBooks::QbInvoices->item(position);
            m_byTxnId.insert((*invoice)[cInvoice::TxnID], invoice);
        }
    if (modQuickBooks::QbInvoiceLines)
        for (const std::shared_ptr<InvoiceItem> &line : *modQuickBooks::QbInvoiceLines)
            m_lines[(*line)[InvoiceItem::InvoiceID]].append(line);
}

std::shared_ptr<cInvoice> HeldInvoices::find(const QString &txnId) const
{
    return txnId.isEmpty() ? nullptr : m_byTxnId.value(txnId);
}

QList<std::shared_ptr<InvoiceItem>> HeldInvoices::lines(const QString &txnId) const
{
    return m_lines.value(txnId);
}

HeldNames::HeldNames()
{
    if (modQuickBooks::QbCustomers)
        for (const auto &customer : *modQuickBooks::QbCustomers)
            m_customers.insert(folded((*customer)[Customer::FullName]));
    if (modQuickBooks::QbTerms)
        for (const auto &terms : *modQuickBooks::QbTerms)
            m_terms.insert(folded((*terms)[Terms::Name]));
    if (modQuickBooks::QbShipMethods)
        for (const auto &method : *modQuickBooks::QbShipMethods)
            m_shipMethods.insert(folded((*method)[ShipMethod::Name]));
    if (modQuickBooks::QbCustomerMessages)
        for (const auto &message : *modQuickBooks::QbCustomerMessages)
            m_messages.insert(folded((*message)[ShipMethod::Name]));
}

void HeldNames::enterCustomer(const QString &name)
{
    m_customers.insert(folded(name));
    if (modQuickBooks::QbCustomers) {
        auto record = std::make_shared<Customer>();
        (*record)[Customer::FullName] = name;
        modQuickBooks::QbCustomers->add(name, record);
    }
}

void HeldNames::enterTerms(const QString &name)
{
    m_terms.insert(folded(name));
    if (modQuickBooks::QbTerms) {
        auto record = std::make_shared<Terms>();
        (*record)[Terms::Name] = name;
        modQuickBooks::QbTerms->add(name, record);
    }
}

void HeldNames::enterShipMethod(const QString &name)
{
    m_shipMethods.insert(folded(name));
    if (modQuickBooks::QbShipMethods) {
        auto record = std::make_shared<ShipMethod>();
        (*record)[ShipMethod::Name] = name;
        modQuickBooks::QbShipMethods->add(name, record);
    }
}

void HeldNames::enterMessage(const QString &name)
{
    m_messages.insert(folded(name));
    if (modQuickBooks::QbCustomerMessages) {
        auto record = std::make_shared<ShipMethod>();
        (*record)[ShipMethod::Name] = name;
        modQuickBooks::QbCustomerMessages->add(name, record);
    }
}

QStringList invoiceStepColumns()
{
    using namespace invoicerequest_detail;
    // The keys the step reads, and what the last exchange left of the invoice.
    QStringList columns { "InvKey", "TxnID", "Customer", "TermPkey", "TaxCodeCust", "TaxCode", "TaxRate", "Tax",
        "Total", "QbCopy" };
    for (const auto &money : kUnheldMoney)
        columns << QString::fromLatin1(money[0]);
    for (const HeaderField &field : kHeaderFields) {
        const QString column = QString::fromLatin1(field.column);
        if (!column.isEmpty() && !kJoinedColumns.contains(column) && !columns.contains(column))
            columns << column;
    }
    return columns;
}

QString TaxCodeNames::name(std::int32_t key)
{
    if (key <= 0)
        return {};
    const auto known = m_names.constFind(key);
    if (known != m_names.cend())
        return known.value();
    const std::optional<QString> name = Module1::GetTaxCodeName(m_connection, key);
    if (!name)
        throw ExportFailure::reading(m_connection, QStringLiteral("TaxCode"));
    m_names.insert(key, *name);
    return *name;
}

QString TaxCodeNames::taxItemName(std::int32_t key)
{
    if (key <= 0)
        return {};
    const auto known = m_taxItems.constFind(key);
    if (known != m_taxItems.cend())
        return known.value();
    // A tax item QuickBooks does not hold would make it refuse the invoice:
    // only one it holds is named.
    tiz::db::Statement item = m_connection.prepare(
        QStringLiteral("SELECT FullName, ListID FROM Product WHERE ProductKey = ?"));
    if (!item.isValid() || !item.exec({ key }))
        throw ExportFailure::reading(m_connection, QStringLiteral("Product"));
    QString name;
    if (item.next() && !item.value(1).toText().trimmed().isEmpty())
        name = item.value(0).toText();
    if (item.failed())
        throw ExportFailure::reading(m_connection, QStringLiteral("Product"));
    m_taxItems.insert(key, name);
    return name;
}

bool TaxCodeNames::heldCode(std::int32_t key)
{
    return holding(key).held;
}

bool TaxCodeNames::heldTaxableCode(std::int32_t key)
{
    const CodeHolding code = holding(key);
    return code.held && code.taxable;
}

TaxCodeNames::CodeHolding TaxCodeNames::holding(std::int32_t key)
{
    if (key <= 0)
        return {};
    const auto known = m_heldCodes.constFind(key);
    if (known != m_heldCodes.cend())
        return known.value();
    tiz::db::Statement code
        = m_connection.prepare(QStringLiteral("SELECT ListID, Taxable FROM SalesTaxCode WHERE PKey = ?"));
    if (!code.isValid() || !code.exec({ key }))
        throw ExportFailure::reading(m_connection, QStringLiteral("SalesTaxCode"));
    CodeHolding holding;
    if (code.next()) {
        holding.held = !code.value(0).toText().trimmed().isEmpty();
        holding.taxable = code.value(1).toBool();
    }
    if (code.failed())
        throw ExportFailure::reading(m_connection, QStringLiteral("SalesTaxCode"));
    m_heldCodes.insert(key, holding);
    return holding;
}

std::int32_t TaxCodeNames::appliedCode(const ExportRow &row)
{
    const std::int32_t own = row.key("TaxCodeCust");
    if (own > 0)
        return own;
    const std::int32_t customer = row.key("Customer");
    const auto known = m_customerCodes.constFind(customer);
    if (known != m_customerCodes.cend())
        return known.value();
    const std::optional<std::int64_t> applied = invoiceCodeQuickBooksApplies(m_connection, 0, customer);
    if (!applied)
        throw ExportFailure::reading(m_connection, QStringLiteral("Customer"));
    m_customerCodes.insert(customer, std::int32_t(*applied));
    return std::int32_t(*applied);
}

const LineTaxCodes &TaxCodeNames::lineCodes()
{
    if (m_lineCodes)
        return *m_lineCodes;
    // Codes QuickBooks holds (the import gave them their ListID) before the
    // program's own; active ones first.
    tiz::db::Statement rows = m_connection.prepare(QStringLiteral(
        "SELECT TaxCode, Taxable, ListID FROM SalesTaxCode ORDER BY InActive, PKey"));
    if (!rows.isValid() || !rows.exec({}))
        throw ExportFailure::reading(m_connection, QStringLiteral("SalesTaxCode"));
    LineTaxCodes held, own;
    const auto columns = ExportRow::columnsOf(rows);
    while (rows.next()) {
        const ExportRow code = ExportRow::current(rows, columns);
        LineTaxCodes &found = code.text("ListID").isEmpty() ? own : held;
        QString &name = code.flag("Taxable") ? found.taxable : found.nonTaxable;
        if (name.isEmpty())
            name = code.text("TaxCode");
    }
    if (rows.failed())
        throw ExportFailure::reading(m_connection, QStringLiteral("SalesTaxCode"));
    m_lineCodes = LineTaxCodes { held.taxable.isEmpty() ? own.taxable : held.taxable,
        held.nonTaxable.isEmpty() ? own.nonTaxable : held.nonTaxable };
    return *m_lineCodes;
}

InvoiceRequestText buildInvoiceRequest(TaxCodeNames &taxCodes, InvoiceTextWriter &writer,
    const InvoiceToSend &invoice, const QString &messageSetId, int requestNumber, const ReferenceAdder &addReference)
{
    using namespace invoicerequest_detail;
    InvoiceDocument document(writer, bool(invoice.held), messageSetId, requestNumber);
    InvoiceRequestText request;
    request.requestName = document.name();
    if (!invoice.held) {
        appendHeader(taxCodes, document, invoice, nullptr, addReference, request.header);
        request.lines = std::make_shared<InvoiceLineList>(invoice.details);
        request.lines->setTaxCodes(taxCodes.lineCodes());
        request.lines->appendAdd(writer);
        request.body = document.body();
        return request;
    }
    // Measured against the invoice's copy; one read before copies were kept
    // against QuickBooks' own invoice.
    const InvoiceBaseline current = InvoiceBaseline::ofHeld(heldHeader(*invoice.held), invoice.heldLines);
    const std::optional<InvoiceCopy> copy = InvoiceCopy::fromText(invoice.row.text("QbCopy"));
    const InvoiceBaseline baseline = copy ? InvoiceBaseline::ofCopy(*copy) : current;
    const int headerFields = appendHeader(taxCodes, document, invoice, &baseline, addReference, request.header);
    request.lines = std::make_shared<InvoiceLineList>(invoice.details, baseline, current);
    request.lines->setTaxCodes(taxCodes.lineCodes());
    const int lineChanges = request.lines->appendMod(writer);
    if (headerFields > 0 || lineChanges > 0 || retaxedHere(invoice.row, *invoice.held, copy))
        request.body = document.body();
    return request;
}

QMap<QString, QString> answeredHeader(const QDomElement &invoiceRet, const QMap<QString, QString> &local)
{
    using namespace invoicerequest_detail;
    QMap<QString, QString> header = local;
    for (const HeaderField &field : kHeaderFields) {
        const QString key = keyOf(field);
        if (local.value(key).isEmpty())
            continue;
        const QDomElement holder
            = field.block ? invoiceRet.firstChildElement(QLatin1String(field.block)) : invoiceRet;
        header.insert(key, holder.firstChildElement(QLatin1String(field.element)).text());
    }
    header.insert(InvoiceCopy::editSequenceKey(), invoiceRet.firstChildElement(QStringLiteral("EditSequence")).text());
    return header;
}

QMap<QString, QString> localInvoiceHeader(TaxCodeNames &taxCodes, const ExportRow &row)
{
    return invoicerequest_detail::localHeader(taxCodes, row);
}

QMap<QString, QString> heldInvoiceHeader(const cInvoice &held)
{
    return invoicerequest_detail::heldHeader(held);
}

InvoiceStep::InvoiceStep(
    tiz::db::Connection &connection, InvoiceRunCounts &counts, std::function<void(const QString &)> report)
    : m_connection(connection)
    , m_counts(counts)
    , m_report(std::move(report))
    , m_taxCodes(connection)
    , m_invoices(connection)
{
}

InvoiceStep::~InvoiceStep() = default;

void InvoiceStep::addReference(const ExportRow &row, const QString &element, const QString &name)
{
    if (element == u"CustomerRef") {
        // A job goes after the parents QuickBooks lacks, which are added first.
        if (!m_names.holdsCustomer(name))
            modQuickBooks::AddCustomerWithParents(m_connection, row.key("Customer"),
                { [this](const QString &fullName) { return m_names.holdsCustomer(fullName); },
                    [this](const QString &fullName) { m_names.enterCustomer(fullName); } });
    } else if (name.trimmed().isEmpty()) {
        return;
    } else if (element == u"TermsRef") {
        if (!m_names.holdsTerms(name) && modQuickBooks::AddTermsEntry(m_connection, row.key("TermPkey")))
            m_names.enterTerms(name);
    } else if (element == u"ShipMethodRef") {
        if (!m_names.holdsShipMethod(name) && modQuickBooks::AddListEntry(QStringLiteral("ShipMethod"), name))
            m_names.enterShipMethod(name);
    } else if (element == u"CustomerMsgRef") {
        if (!m_names.holdsMessage(name) && modQuickBooks::AddListEntry(QStringLiteral("CustomerMsg"), name))
            m_names.enterMessage(name);
    }
}

bool InvoiceStep::versionAllows(const QString &requestName)
{
    // The session's version stays, even an answer that names none: asking
    // for it per invoice is a round trip each.
    if (!m_versionAsked) {
        const ProcessorResult<QString> version = modQuickBooks::HostQbXmlVersion(
            modQuickBooks::gQbRequestProcessor.get(), modQuickBooks::gQbTicket);
        if (!version.ok())
            throw ExportFailure(version.error->description);
        m_version = version.value;
        m_versionAsked = true;
    }
    if (QbLimits::supports(m_version, requestName))
        return true;
    if (!m_toldTooOld) // once per run
        RunLog::write(QbLimits::tooOld(m_version, requestName));
    m_toldTooOld = true;
    return false;
}

bool InvoiceStep::keepAnswer(
    const InvoiceToSend &invoice, const InvoiceRequestText &request, const QString &response, const QString &addedTxnId)
{
    const std::optional<QList<AnsweredLine>> answer = InvoiceExchange::answerLines(response, request.requestName);
    InvoiceExchange exchange;
    if (answer) {
        QMap<QString, QString> header = request.header;
        header.insert(InvoiceCopy::editSequenceKey(),
            modQuickBooks::ResponseValue(response, request.requestName, QStringLiteral("EditSequence")));
        InvoiceCopy::keepTax(header, invoice.row);
        exchange = InvoiceExchange::answered(header, invoice.details, *request.lines, *answer);
        // What QuickBooks billed is read back from its answer: one it laid
        // out groups of is read after the difference went.
        if (!exchange.laidOutGroups())
            keepBillOtherwise(invoice, response, request.requestName, exchange);
    }
    else if (addedTxnId.isEmpty())
        return false; // nothing known of what QuickBooks now holds: the last copy stays
    try {
        if (answer)
            exchange.store(m_connection, invoice.row.key("InvKey"), addedTxnId);
        else
            storeTxnId(invoice, addedTxnId);
    } catch (const ExportFailure &failure) {
        if (addedTxnId.isEmpty())
            throw;
        throw ExportFailure(QStringLiteral("The invoice %1 was added to QuickBooks as %2, but its TxnID could not be stored: %3")
                                .arg(invoice.row.text("InvNomer"), addedTxnId, failure.description()));
    }
    return exchange.laidOutGroups();
}

// QuickBooks lays out a group new to an invoice from its group item:
// components that differ here go at once, as a modification of the invoice
// just sent, so that QuickBooks holds the invoice as it stands here.
void InvoiceStep::sendLaidOutChanges(const InvoiceToSend &sent, const QString &response, const QString &requestName)
{
    const std::optional<InvoiceExchange::Held> held = InvoiceExchange::answerInvoice(response, requestName);
    if (!held)
        return;
    const InvoiceRead::Invoice invoice = m_invoices.read(sent.row.key("InvKey"));
    const InvoiceToSend modification { invoice.row, invoice.lines, held->invoice, held->lines };
    const InvoiceRequestText request = buildInvoiceRequest(m_taxCodes, m_writer, modification,
        modQuickBooks::NewMessageSetId(), modQuickBooks::NextRequestNumber(), {});
    if (request.body.isEmpty())
        return;
    if (!versionAllows(QStringLiteral("InvoiceMod"))) { // the run's closing message names it
        m_counts.layoutsKept.append(invoice.row.text("InvNomer"));
        m_counts.version = m_version;
        return;
    }
    QString answer;
    if (modQuickBooks::ProcessQbRequest(modQuickBooks::QbXmlProlog(m_version, request.body), answer)
        && !modQuickBooks::ResponseValue(answer, request.requestName, QStringLiteral("TxnID")).isEmpty())
        keepAnswer(modification, request, answer, {});
}

void InvoiceStep::keepBillOtherwise(const InvoiceToSend &invoice, const QString &response,
    const QString &requestName, InvoiceExchange &exchange)
{
    const std::optional<QuickBooksBill> bill = QuickBooksBill::ofAnswer(response, requestName);
    if (!bill || bill->taxedAsStored(invoice.row))
        return;
    exchange.keepBill(*bill);
    RunLog::write(bill->otherwiseNote(invoice.row));
}

bool InvoiceStep::namedBilledOtherwise(const InvoiceToSend &invoice)
{
    if (!invoice.held)
        return false;
    const std::optional<InvoiceCopy> copy = InvoiceCopy::fromText(invoice.row.text("QbCopy"));
    const std::optional<QuickBooksBill> answered = copy ? QuickBooksBill::keptIn(*copy) : std::nullopt;
    const std::optional<QuickBooksBill> bill = QuickBooksBill::ofHeld(*invoice.held);
    if (!answered || !bill || bill->taxedAsStored(invoice.row))
        return false;
    RunLog::write(bill->otherwiseNote(invoice.row));
    return true;
}

void InvoiceStep::sendChangesSince(std::int32_t invKey, const std::shared_ptr<cInvoice> &held,
    const QList<std::shared_ptr<InvoiceItem>> &heldLines)
{
    const InvoiceRead::Invoice invoice = m_invoices.read(invKey);
    send({ invoice.row, invoice.lines, held, heldLines });
}

bool InvoiceStep::noteStaleRefusal(const InvoiceToSend &invoice, const QString &response)
{
    const std::optional<AnswerValue> answer
        = readAnswerValue(response, QStringLiteral("InvoiceModRs"), QStringLiteral("TxnID"));
    if (!answer || answer->statusCode != u"3200")
        return false;
    const QString number = invoice.row.text("InvNomer");
    if (std::optional<InvoiceCopy> copy = InvoiceCopy::fromText(invoice.row.text("QbCopy"))) {
        copy->header.insert(InvoiceCopy::refusedKey(), QStringLiteral("true"));
        if (!m_connection.execute(QStringLiteral("UPDATE Invoice SET QbCopy = ? WHERE InvKey = ?"),
                { copy->toText(), int(invoice.row.key("InvKey")) }))
            throw ExportFailure(tiz::errorDescriptions(m_connection.errors()));
    }
    RunLog::write(QStringLiteral("QuickBooks refused the changes made here to invoice %1: the invoice was changed in "
                                 "QuickBooks too since the last exchange. The next import of invoices brings "
                                 "QuickBooks' invoice here in their place.")
                      .arg(number));
    return true;
}

bool InvoiceStep::refusedBefore(const InvoiceToSend &invoice)
{
    const std::optional<InvoiceCopy> copy = InvoiceCopy::fromText(invoice.row.text("QbCopy"));
    return copy && copy->header.contains(InvoiceCopy::refusedKey());
}

bool InvoiceStep::sentUntaxed(const InvoiceToSend &invoice)
{
    const ExportRow &row = invoice.row;
    const auto taxableLine = [](const ExportRow &line) {
        return line.text("Taxable").compare(u"Y", Qt::CaseInsensitive) == 0 && line.number("UnitPrice") != 0;
    };
    if (row.number("Tax") != 0 || !m_taxCodes.heldTaxableCode(m_taxCodes.appliedCode(row))
        || std::none_of(invoice.details.cbegin(), invoice.details.cend(), taxableLine))
        return false;
    const QString number = row.text("InvNomer");
    const std::optional<HeldTaxCode> untaxed = heldUntaxedCode(m_connection);
    if (!untaxed)
        throw ExportFailure::reading(m_connection, QStringLiteral("SalesTaxCode"));
    if (untaxed->key <= 0) {
        RunLog::write(QStringLiteral("The invoice %1 was not sent: it bills no sales tax, and QuickBooks would tax it "
                                     "by its customer's taxable code, as it holds no sales tax code that taxes "
                                     "nothing. Add a sales tax code that taxes nothing in QuickBooks and import the "
                                     "items (their import brings the codes): the next export sends the invoice with "
                                     "it, billed as it is here.")
                          .arg(number));
        return true;
    }
    if (!m_connection.execute(QStringLiteral("UPDATE Invoice SET TaxCodeCust = ? WHERE InvKey = ?"),
            { tiz::Value(static_cast<long long>(untaxed->key)), int(row.key("InvKey")) }))
        throw ExportFailure(tiz::errorDescriptions(m_connection.errors()));
    RunLog::write(QStringLiteral("The invoice %1 bills no sales tax: it went to QuickBooks, and is kept here, with the "
                                 "sales tax code %2, which taxes nothing, so that QuickBooks bills no tax on it either.")
                      .arg(number, untaxed->name));
    const InvoiceRead::Invoice again = m_invoices.read(row.key("InvKey"));
    send({ again.row, again.lines, nullptr, {} });
    return true;
}

bool InvoiceStep::sentWithItemOfRate(const InvoiceToSend &invoice)
{
    const ExportRow &row = invoice.row;
    const std::optional<QList<tiz::core::QuickBooksItem>> items
        = tiz::core::quickBooksTaxItemsOfRate(m_connection, row.number("TaxRate"));
    if (!items)
        throw ExportFailure::reading(m_connection, QStringLiteral("Product"));
    if (items->isEmpty())
        return false;
    // A group taxes each component rounded by itself, which may differ by
    // a cent from the tax billed here at the rate: only a single item.
    const tiz::core::QuickBooksItem &item = items->front();
    m_connection.clearErrors();
    const tiz::Value kind = m_connection.scalar(QStringLiteral("SELECT ProdType FROM Product WHERE ProductKey = ?"),
        { tiz::Value(static_cast<long long>(item.key)) });
    if (kind.isEmpty() && !m_connection.errors().isEmpty())
        throw ExportFailure::reading(m_connection, QStringLiteral("Product"));
    constexpr int kSingleTaxItemKind = 10; // Product.ProdType of a sales tax item that is no group
    if (kind.toInteger() != kSingleTaxItemKind)
        return false;
    if (!m_connection.execute(QStringLiteral("UPDATE Invoice SET TaxCode = ? WHERE InvKey = ?"),
            { tiz::Value(static_cast<long long>(item.key)), int(row.key("InvKey")) }))
        throw ExportFailure(tiz::errorDescriptions(m_connection.errors()));
    const QString number = row.text("InvNomer");
    RunLog::write(QStringLiteral("The invoice %1 bills a sales tax of %2 %: it went to QuickBooks, and is kept here, "
                                 "with the sales tax item %3 of that rate, so that QuickBooks bills the same tax.")
                      .arg(number, QString::number(row.number("TaxRate"), 'g', 12), item.fullName));
    const InvoiceRead::Invoice again = m_invoices.read(row.key("InvKey"));
    send({ again.row, again.lines, nullptr, {} });
    return true;
}

void InvoiceStep::storeTxnId(const InvoiceToSend &invoice, const QString &txnId)
{
    if (!m_connection.execute(QStringLiteral("UPDATE Invoice SET TxnID = ? WHERE InvKey = ?"),
            { txnId, int(invoice.row.key("InvKey")) }))
        throw ExportFailure(tiz::errorDescriptions(m_connection.errors()));
}

void InvoiceStep::send(const InvoiceToSend &invoice)
{
    const bool modify = bool(invoice.held);
    // A modification without lines keeps QuickBooks' lines: sent, QuickBooks
    // would hold the old amounts while the invoice here holds none.
    if (modify && invoice.details.isEmpty() && !invoice.heldLines.isEmpty()) {
        RunLog::write(QStringLiteral("The invoice %1 was not sent: every line of it was deleted here, and QuickBooks "
                                     "keeps an invoice's lines. Void or delete the invoice in QuickBooks.")
                          .arg(invoice.row.text("InvNomer")));
        return;
    }
    if (const QString unheld = invoicerequest_detail::unheldMoneyOf(invoice.row); !unheld.isEmpty()) {
        RunLog::write(QStringLiteral("The invoice %1 was not sent: it bills %2 in its header, which QuickBooks does "
                                     "not keep. Open the invoice and save it: its shipping and discount then go as "
                                     "lines of QuickBooks' items (QuickBooks must hold a discount item and an other "
                                     "charge item for them: add them in QuickBooks and import the items first), and "
                                     "a second tax must be cleared.")
                          .arg(invoice.row.text("InvNomer"), unheld));
        return;
    }
    if (const std::optional<QString> refusal
        = DiscountQuantities(invoice.details).notSent(invoice.row.text("InvNomer"))) {
        RunLog::write(*refusal);
        return;
    }
    if (!modify) {
        if (const std::optional<QString> refusal = invoicerequest_detail::untaxedByItem(m_taxCodes, invoice.row)) {
            if (!sentWithItemOfRate(invoice))
                RunLog::write(*refusal);
            return;
        }
        if (sentUntaxed(invoice))
            return;
    }
    // QuickBooks refused its changes once and said why; until the next
    // import brings QuickBooks' invoice in their place, sending them again
    // would only be refused again.
    if (modify && refusedBefore(invoice))
        return;
    // Asked before the request is built, so that nothing it names is added
    // to a QuickBooks that cannot take the request.
    if (modify && !versionAllows(QStringLiteral("InvoiceMod")))
        return;
    const int number = modQuickBooks::NextRequestNumber();
    const InvoiceRequestText request = buildInvoiceRequest(m_taxCodes, m_writer, invoice,
        modQuickBooks::NewMessageSetId(), number,
        [&](const QString &element, const QString &name) { addReference(invoice.row, element, name); });
    // Nothing to send: one QuickBooks bills otherwise after the last
    // request is named at every run until the import brings its bill.
    if (request.body.isEmpty()) {
        namedBilledOtherwise(invoice);
        return;
    }
    if (!versionAllows(request.requestName))
        return;
    // QuickBooks keeps the number cut to its length, where two local numbers may meet.
    const QString localNumber = invoice.row.text("InvNomer");
    const QString heldNumber = QbLimits::cut(u"InvoiceAdd", u"RefNumber", localNumber);
    if (heldNumber != localNumber)
        RunLog::write(QStringLiteral("The invoice number \"%1\" is longer than QuickBooks allows (%2 characters); "
                                     "it was sent as \"%3\".")
                          .arg(localNumber)
                          .arg(heldNumber.size())
                          .arg(heldNumber));
    QString response;
    if (!modQuickBooks::ProcessQbRequest(modQuickBooks::QbXmlProlog(m_version, request.body), response))
        return;
    // Said once, in the report's words, not in QuickBooks' box.
    if (modify && noteStaleRefusal(invoice, response))
        return;
    const QString txnId = modQuickBooks::ResponseValue(response, request.requestName, QStringLiteral("TxnID"));
    QString word = QStringLiteral(" error");
    bool laidOut = false;
    if (!txnId.isEmpty()) {
        // Stored as soon as QuickBooks answers, so no invoice it holds is
        // left without its TxnID, and no line it added without its TxnLineID.
        laidOut = keepAnswer(invoice, request, response, modify ? QString() : txnId);
        word = modify ? QStringLiteral(" update") : QStringLiteral(" added");
        ++(modify ? m_counts.updated : m_counts.added);
    }
    if (m_report) // the line is only made for someone who reads it
        m_report(QStringLiteral("\r\nInvoice # ") + invoice.row.text("InvNomer") + QStringLiteral(" - ")
            + invoice.row.text("CustomerName") + word);
    if (laidOut)
        sendLaidOutChanges(invoice, response, request.requestName);
}

} // namespace qb
