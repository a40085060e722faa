#include "exchange/qbexport/invoicerequest.h"

#include "core/values/lookups.h"
#include "core/values/numericconversion.h"
#include "exchange/customer.h"
#include "exchange/modquickbooks.h"
#include "exchange/qbcollections.h"
#include "exchange/qbexport/addrequests.h"
#include "exchange/qbexport/exportfailure.h"
#include "exchange/qbexport/exportrow.h"
#include "exchange/qbexport/partyadds.h"
#include "exchange/qbexport/qblimits.h"
#include "exchange/qbexport/runlog.h"
#include "exchange/qbimport/importdatabase.h"
#include "exchange/shipmethod.h"
#include "exchange/terms.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/providererror.h"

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
        { nullptr, "Memo", "Statement", Compare::Plain, cInvoice::Invoice_Memo },
        { "CustomerMsgRef", "FullName", "Comments", Compare::Plain, cInvoice::CustomerMsgRef_FullName },
        { nullptr, "IsToBePrinted", "TOBEPRINTED", Compare::Flag, cInvoice::IsToBePrinted },
        { "CustomerSalesTaxCodeRef", "FullName", "", Compare::Plain,
            cInvoice::CustomerSalesTaxCodeRef_FullName },
    };

    // The header columns the run's query joins in from other tables.
    const QStringList kJoinedColumns { "CustomerName", "PaymentTerm", "ShippingMethod" };

    QString numberText(double value)
    {
        return QString::number(value == 0.0 ? 0.0 : value, 'g', 15);
    }

    // The local value of a field; none when a date is Null.
    std::optional<QString> localValue(TaxCodeNames &taxCodes, const ExportRow &row, const HeaderField &field)
    {
        if (field.compare == Compare::Date)
            return row.qbDate(field.column);
        if (field.compare == Compare::Flag)
            return row.flag(field.column) ? QStringLiteral("true") : QStringLiteral("false");
        if (qstrcmp(field.element, "FullName") == 0 && qstrcmp(field.block, "CustomerSalesTaxCodeRef") == 0)
            return taxCodes.name(row.key("TaxCodeCust"));
        // Cut as QuickBooks cuts it, so that its copy compares equal next time.
        return QbLimits::cut(QString::fromLatin1(field.block ? field.block : "InvoiceAdd"),
            QString::fromLatin1(field.element), row.text(field.column));
    }

    bool written(const HeaderField &field, const std::optional<QString> &local, const cInvoice *held)
    {
        if (!local)
            return false;
        if (!held) {
            if (field.compare == Compare::Flag)
                return *local == u"true";
            return !local->isEmpty();
        }
        const QString &theirs = (*held)[field.held];
        if (field.compare == Compare::Flag) // a flag QuickBooks did not report is not set
            return local->toUpper() != (theirs.isEmpty() ? QStringLiteral("FALSE") : theirs.toUpper());
        if (field.compare == Compare::Folded)
            return local->toUpper() != theirs.toUpper();
        return *local != theirs;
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
        const ReferenceAdder &addReference)
    {
        const cInvoice *held = invoice.held.get();
        if (held) {
            document.text(QLatin1StringView("TxnID"), (*held)[cInvoice::TxnID]);
            document.text(QLatin1StringView("EditSequence"), (*held)[cInvoice::EditSequence]);
        }
        int count = 0;
        const char *openBlock = nullptr; // the address or reference being written
        for (const HeaderField &field : kHeaderFields) {
            const std::optional<QString> local = localValue(taxCodes, invoice.row, field);
            if (!written(field, local, held))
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

    // The item a detail row names: QuickBooks knows it by its ListID; an
    // item it does not know yet by its full name (sub-items as
    // "Parent:Child"), or by the line's code when the item has none.
    struct LineItem
    {
        QString listId;
        QString name;
        QString code; // the line's own ProductCode

        explicit LineItem(const ExportRow &detail)
            : listId(detail.text("ItemListID"))
            , name(detail.text("ItemFullName"))
            , code(detail.text("ProductCode"))
        {
            if (name.isEmpty())
                name = code;
        }
        bool isEmpty() const { return listId.isEmpty() && name.isEmpty(); }

        // Whether it is another item than QuickBooks' line names. The
        // ListID decides; a name is compared only where it was not cut on
        // its way into the line.
        bool differsFrom(const InvoiceItem &held) const
        {
            if (!listId.isEmpty())
                return listId != held[InvoiceItem::ItemID];
            const QString &theirs = held[InvoiceItem::ItemName];
            return code != theirs
                && code != ImportDatabase::cut(QStringLiteral("InvoiceDetail"), QStringLiteral("ProductCode"), theirs);
        }

        void write(InvoiceDocument &document, QLatin1StringView element) const
        {
            document.open(element);
            if (!listId.isEmpty())
                document.text(QLatin1StringView("ListID"), listId);
            else
                document.text(QLatin1StringView("FullName"), name);
            document.close();
        }
    };

    int itemType(const ExportRow &detail)
    {
        return int(detail.number("ItemType"));
    }
    constexpr int kGroupHead = 7;
    constexpr int kGroupEnd = 77;

    QString lineDescription(const ExportRow &detail)
    {
        return QbLimits::cut(u"InvoiceLineAdd", u"Desc", detail.text("Description"));
    }

    void appendAddLine(InvoiceDocument &document, const ExportRow &detail)
    {
        const LineItem item(detail);
        const QString description = lineDescription(detail);
        document.open(QLatin1StringView("InvoiceLineAdd"));
        if (!item.isEmpty())
            item.write(document, QLatin1StringView("ItemRef"));
        if (!description.isEmpty())
            document.text(QLatin1StringView("Desc"), description);
        document.text(QLatin1StringView("Quantity"), numberText(detail.number("Quantity")));
        document.text(QLatin1StringView("Rate"), numberText(detail.number("UnitPrice")));
        document.close();
    }

    // What one InvoiceLineMod carries: the fields that differ from
    // QuickBooks' line, or every filled field of a new line.
    struct LineChanges
    {
        const InvoiceItem *held = nullptr;
        bool item = false;
        bool description = false;
        bool quantity = false;
        bool rate = false;

        LineChanges(const ExportRow &detail, const InvoiceItem *heldLine)
            : held(heldLine)
        {
            const LineItem local(detail);
            const QString desc = lineDescription(detail);
            const double quantityValue = detail.number("Quantity");
            const double rateValue = detail.number("UnitPrice");
            if (held) {
                item = local.differsFrom(*held);
                description = desc != (*held)[InvoiceItem::Desc];
                quantity = quantityValue != modFunctions::ToDouble(tiz::Value((*held)[InvoiceItem::Quantity]));
                rate = rateValue != modFunctions::ToDouble(tiz::Value((*held)[InvoiceItem::Rate]));
            } else {
                item = !local.isEmpty();
                description = !desc.isEmpty();
                quantity = quantityValue != 0;
                rate = rateValue != 0;
            }
        }
        // Counts a new line as a change even when it carries nothing.
        int count() const { return int(item) + int(description) + int(quantity) + int(rate) + int(!held); }
    };

    void appendModLine(InvoiceDocument &document, const ExportRow &detail, const LineChanges &changes)
    {
        document.open(QLatin1StringView("InvoiceLineMod"));
        document.text(QLatin1StringView("TxnLineID"),
            changes.held ? (*changes.held)[InvoiceItem::TxnLineID] : QStringLiteral("-1"));
        if (changes.item)
            LineItem(detail).write(document, QLatin1StringView("ItemRef"));
        if (changes.description)
            document.text(QLatin1StringView("Desc"), lineDescription(detail));
        if (changes.quantity)
            document.text(QLatin1StringView("Quantity"), numberText(detail.number("Quantity")));
        if (changes.rate)
            document.text(QLatin1StringView("Rate"), numberText(detail.number("UnitPrice")));
        document.close();
    }

    const InvoiceItem *heldLine(const InvoiceToSend &invoice, const ExportRow &detail)
    {
        const auto found = invoice.heldLines.constFind(detail.text("TxnLineID"));
        return found == invoice.heldLines.cend() ? nullptr : found.value().get();
    }

    // A group of a modification: its head row, the component rows up to its
    // closing row (which QuickBooks makes itself and is never sent). A group
    // QuickBooks holds keeps its lines by its TxnLineID; its components are
    // named only when one of them changed, and then all of them, as
    // QuickBooks drops the components a group modification leaves out. A
    // group new to the invoice is named by its item, and QuickBooks fills
    // in its components.
    int appendModGroup(InvoiceDocument &document, const InvoiceToSend &invoice, const ExportRow &head,
        const QList<const ExportRow *> &components)
    {
        const InvoiceItem *held = heldLine(invoice, head);
        const LineItem item(head);
        const double quantity = head.number("Quantity");
        document.open(QLatin1StringView("InvoiceLineGroupMod"));
        if (!held) {
            document.text(QLatin1StringView("TxnLineID"), QStringLiteral("-1"));
            if (!item.isEmpty())
                item.write(document, QLatin1StringView("ItemGroupRef"));
            if (quantity != 0)
                document.text(QLatin1StringView("Quantity"), numberText(quantity));
            document.close();
            return 1;
        }
        document.text(QLatin1StringView("TxnLineID"), (*held)[InvoiceItem::TxnLineID]);
        int count = 0;
        if (item.differsFrom(*held)) {
            item.write(document, QLatin1StringView("ItemGroupRef"));
            ++count;
        }
        if (quantity != modFunctions::ToDouble(tiz::Value((*held)[InvoiceItem::Quantity]))) {
            document.text(QLatin1StringView("Quantity"), numberText(quantity));
            ++count;
        }
        QList<LineChanges> changes;
        int componentCount = 0;
        for (const ExportRow *component : components) {
            changes.append(LineChanges(*component, heldLine(invoice, *component)));
            componentCount += changes.last().count();
        }
        if (componentCount > 0)
            for (qsizetype i = 0; i < components.size(); ++i)
                appendModLine(document, *components[i], changes[i]);
        document.close();
        return count + componentCount;
    }

    // Appends the lines; for a modification the number of changes they carry.
    int appendLines(InvoiceDocument &document, const InvoiceToSend &invoice)
    {
        if (!invoice.held) {
            for (const ExportRow &detail : invoice.details)
                appendAddLine(document, detail);
            return 0;
        }
        int count = 0;
        const QList<ExportRow> &details = invoice.details;
        for (qsizetype i = 0; i < details.size(); ++i) {
            const int type = itemType(details[i]);
            if (type == kGroupEnd)
                continue;
            if (type != kGroupHead) {
                const LineChanges changes(details[i], heldLine(invoice, details[i]));
                appendModLine(document, details[i], changes);
                count += changes.count();
                continue;
            }
            QList<const ExportRow *> components;
            qsizetype next = i + 1;
            for (; next < details.size(); ++next) {
                const int componentType = itemType(details[next]);
                if (componentType == kGroupEnd || componentType == kGroupHead)
                    break;
                components.append(&details[next]);
            }
            count += appendModGroup(document, invoice, details[i], components);
            i = next - 1; // the closing row, when there is one, is passed over above
        }
        return count;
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
            m_lines[(*line)[InvoiceItem::InvoiceID]].insert((*line)[InvoiceItem::TxnLineID], line);
}

std::shared_ptr<cInvoice> HeldInvoices::find(const QString &txnId) const
{
    return txnId.isEmpty() ? nullptr : m_byTxnId.value(txnId);
}

QHash<QString, std::shared_ptr<InvoiceItem>> HeldInvoices::lines(const QString &txnId) const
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
    QStringList columns { "InvKey", "TxnID", "Customer", "TermPkey", "TaxCodeCust" }; // keys the step reads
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

InvoiceRequestText buildInvoiceRequest(TaxCodeNames &taxCodes, InvoiceTextWriter &writer,
    const InvoiceToSend &invoice, const QString &messageSetId, int requestNumber, const ReferenceAdder &addReference)
{
    using namespace invoicerequest_detail;
    InvoiceDocument document(writer, bool(invoice.held), messageSetId, requestNumber);
    const int headerFields = appendHeader(taxCodes, document, invoice, addReference);
    const int lineChanges = appendLines(document, invoice);
    if (invoice.held && headerFields == 0 && lineChanges == 0)
        return { {}, document.name() };
    return { document.body(), document.name() };
}

InvoiceStep::InvoiceStep(
    tiz::db::Connection &connection, InvoiceRunCounts &counts, std::function<void(const QString &)> report)
    : m_connection(connection)
    , m_counts(counts)
    , m_report(std::move(report))
    , m_taxCodes(connection)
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
    if (m_version.isEmpty()) { // the session's version stays; asking for it per invoice is a round trip each
        const ProcessorResult<QString> version = modQuickBooks::HostQbXmlVersion(
            modQuickBooks::gQbRequestProcessor.get(), modQuickBooks::gQbTicket);
        if (!version.ok())
            throw ExportFailure(version.error->description);
        m_version = version.value;
    }
    if (QbLimits::supports(m_version, requestName))
        return true;
    if (!m_toldTooOld) // once per run
        RunLog::write(QbLimits::tooOld(m_version, requestName));
    m_toldTooOld = true;
    return false;
}

void InvoiceStep::send(const InvoiceToSend &invoice)
{
    const bool modify = bool(invoice.held);
    // Asked before the request is built, so that nothing it names is added
    // to a QuickBooks that cannot take the request.
    if (modify && !versionAllows(QStringLiteral("InvoiceMod")))
        return;
    const int number = modQuickBooks::NextRequestNumber();
    const InvoiceRequestText request = buildInvoiceRequest(m_taxCodes, m_writer, invoice,
        modQuickBooks::NewMessageSetId(), number,
        [&](const QString &element, const QString &name) { addReference(invoice.row, element, name); });
    if (request.body.isEmpty() || !versionAllows(request.requestName))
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
    const QString txnId = modQuickBooks::ResponseValue(response, request.requestName, QStringLiteral("TxnID"));
    QString word = QStringLiteral(" error");
    if (!txnId.isEmpty() && modify) {
        word = QStringLiteral(" update");
        ++m_counts.updated;
    } else if (!txnId.isEmpty()) {
        // Stored as soon as QuickBooks answers, so no invoice it holds is left without its TxnID.
        if (!m_storeTxnId)
            m_storeTxnId = std::make_unique<tiz::db::Statement>(
                m_connection.prepare(QStringLiteral("UPDATE Invoice SET TxnID = ? WHERE InvKey = ?")));
        if (!m_storeTxnId->isValid()
            || !m_storeTxnId->exec({ txnId, int(invoice.row.key("InvKey")) }))
            throw ExportFailure(QStringLiteral("The invoice %1 was added to QuickBooks as %2, but its TxnID could not be stored: %3")
                                    .arg(invoice.row.text("InvNomer"), txnId,
                                        tiz::errorDescriptions(m_connection.errors())));
        word = QStringLiteral(" added");
        ++m_counts.added;
    }
    if (m_report) // the line is only made for someone who reads it
        m_report(QStringLiteral("\r\nInvoce # ") + invoice.row.text("InvNomer") + QStringLiteral(" - ")
            + invoice.row.text("CustomerName") + word);
}

} // namespace qb
