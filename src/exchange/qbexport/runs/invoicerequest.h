#pragma once

#include "exchange/records/cinvoice.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/qbexport/copies/invoicelinelist.h"
#include "exchange/qbexport/copies/invoiceread.h"
#include "exchange/qbexport/requests/invoicetextwriter.h"
#include "exchange/qbexport/runs/markedinvoices.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tiz::db {
class Connection;
class Statement;
}

namespace qb {

class ExportRow;
class InvoiceLineList;
class InvoiceExchange;

// What an invoice run has done so far.
struct InvoiceRunCounts
{
    int added = 0;
    int updated = 0;
    // The invoices whose groups QuickBooks laid out otherwise than they
    // stand here and that its version could not be sent the difference.
    QStringList layoutsKept;
    QString version; // that QuickBooks' qbXML version
};

// QuickBooks' invoices and their lines, indexed once per run from the
// collections the invoice query filled.
class HeldInvoices
{
public:
    HeldInvoices();
    // The first invoice with exactly that TxnID; null for none or "".
    std::shared_ptr<cInvoice> find(const QString &txnId) const;
    // Its lines in document order.
    QList<std::shared_ptr<InvoiceItem>> lines(const QString &txnId) const;

private:
    QHash<QString, std::shared_ptr<cInvoice>> m_byTxnId;
    QHash<QString, QList<std::shared_ptr<InvoiceItem>>> m_lines;
};

// Names QuickBooks' lists hold, compared trimmed and ignoring case; the run
// enters the entries it adds so later invoices find them.
class HeldNames
{
public:
    HeldNames(); // from QbCustomers, QbTerms, QbShipMethods and QbCustomerMessages
    bool holdsCustomer(const QString &name) const { return m_customers.contains(folded(name)); }
    bool holdsTerms(const QString &name) const { return m_terms.contains(folded(name)); }
    bool holdsShipMethod(const QString &name) const { return m_shipMethods.contains(folded(name)); }
    bool holdsMessage(const QString &name) const { return m_messages.contains(folded(name)); }
    void enterCustomer(const QString &name);
    void enterTerms(const QString &name);
    void enterShipMethod(const QString &name);
    void enterMessage(const QString &name);

private:
    static QString folded(const QString &name) { return name.trimmed().toCaseFolded(); }
    QSet<QString> m_customers;
    QSet<QString> m_terms;
    QSet<QString> m_shipMethods;
    QSet<QString> m_messages;
};

// The Invoice columns the invoice step reads: its header fields and keys,
// without the names the run's query joins in (CustomerName, PaymentTerm,
// ShippingMethod).
QStringList invoiceStepColumns();

// The names of the tax codes a run's invoices name, each read once per run:
// the next run reads them again, so it sees a name changed meanwhile.
class TaxCodeNames
{
public:
    explicit TaxCodeNames(tiz::db::Connection &connection)
        : m_connection(connection)
    {
    }
    // "" for no key (0 or less); a failed read throws ExportFailure.
    QString name(std::int32_t key);
    // The full name of the sales tax item of that key when QuickBooks holds
    // it, else ""; a failed read throws ExportFailure.
    QString taxItemName(std::int32_t key);
    // Whether QuickBooks holds the sales-tax code of that key (false for
    // none); a failed read throws ExportFailure.
    bool heldCode(std::int32_t key);
    // Whether that code is one QuickBooks holds and taxes by (false for
    // none); a failed read throws ExportFailure.
    bool heldTaxableCode(std::int32_t key);
    // The code QuickBooks taxes the invoice of `row` by: its TaxCodeCust,
    // else its customer's (qb::invoiceCodeQuickBooksApplies), read once per
    // customer; a failed read throws ExportFailure.
    std::int32_t appliedCode(const ExportRow &row);
    // A code QuickBooks holds of each taxability (an active one first), read
    // once; a failed read throws ExportFailure.
    const LineTaxCodes &lineCodes();

private:
    tiz::db::Connection &m_connection;
    QHash<std::int32_t, QString> m_names;
    QHash<std::int32_t, QString> m_taxItems;
    struct CodeHolding
    {
        bool held = false;
        bool taxable = false;
    };
    CodeHolding holding(std::int32_t key);
    QHash<std::int32_t, CodeHolding> m_heldCodes;
    QHash<std::int32_t, std::int32_t> m_customerCodes; // by customer, for invoices without a code
    std::optional<LineTaxCodes> m_lineCodes;
};

// One invoice of the list, as an add or, when QuickBooks holds it, as a
// modification carrying only what differs.
struct InvoiceToSend
{
    const ExportRow &row; // the Invoice columns with CustomerName, PaymentTerm, ShippingMethod
    const QList<ExportRow> &details; // in InvDetKey order
    std::shared_ptr<cInvoice> held; // null: an add
    QList<std::shared_ptr<InvoiceItem>> heldLines; // in document order
};

// The request document of one invoice; empty for a modification with
// nothing to change. The list entries it names that QuickBooks lacks are
// added first (through addReference).
struct InvoiceRequestText
{
    QString body; // "" when nothing is sent
    QString requestName; // "InvoiceAdd" or "InvoiceMod"
    QMap<QString, QString> header; // the header fields as they stand here, by their keys in a copy
    std::shared_ptr<InvoiceLineList> lines; // the lines as sent
};

using ReferenceAdder = std::function<void(const QString &element, const QString &name)>;

// Builds the request without sending anything: requestNumber is the
// request's number, addReference is called before each reference element.
InvoiceRequestText buildInvoiceRequest(TaxCodeNames &taxCodes, InvoiceTextWriter &writer,
    const InvoiceToSend &invoice, const QString &messageSetId, int requestNumber,
    const ReferenceAdder &addReference);

// The header QuickBooks holds as its InvoiceRet gives it, by the keys of a
// copy. A field empty here stays empty: an add leaves it out, and what
// QuickBooks filled in for it is not a change made here.
QMap<QString, QString> answeredHeader(const QDomElement &invoiceRet, const QMap<QString, QString> &local);

// The header as it stands here, by the keys of a copy; a Null date is left out.
QMap<QString, QString> localInvoiceHeader(TaxCodeNames &taxCodes, const ExportRow &row);
// QuickBooks' invoice's header by the keys of a copy.
QMap<QString, QString> heldInvoiceHeader(const cInvoice &held);

// The invoice step: adds the list entries the invoice needs, builds and
// sends the request and reports "Invoice # <number> - <customer> update /
// added / error" through report (which may be empty). An added invoice's TxnID is stored at once.
// A local row that cannot be read or written throws ExportFailure.
class InvoiceStep
{
public:
    InvoiceStep(tiz::db::Connection &connection, InvoiceRunCounts &counts,
        std::function<void(const QString &)> report);
    ~InvoiceStep();
    InvoiceStep(const InvoiceStep &) = delete;
    InvoiceStep &operator=(const InvoiceStep &) = delete;
    void send(const InvoiceToSend &invoice);
    // Sends what changed here in the invoice since QuickBooks came to hold
    // it as `held` (an add whose answer was lost, found again): the
    // invoice is read again, as its copy and line ids were just stored.
    void sendChangesSince(std::int32_t invKey, const std::shared_ptr<cInvoice> &held,
        const QList<std::shared_ptr<InvoiceItem>> &heldLines);

private:
    void addReference(const ExportRow &row, const QString &element, const QString &name);
    // Keeps what QuickBooks' answer says it now holds: the invoice's copy,
    // its new lines' TxnLineIDs and, for an add, its TxnID.
    // True when QuickBooks laid out groups the request named.
    bool keepAnswer(const InvoiceToSend &invoice, const InvoiceRequestText &request, const QString &response,
        const QString &addedTxnId);
    void sendLaidOutChanges(const InvoiceToSend &sent, const QString &response, const QString &requestName);
    // QuickBooks' answer bills the invoice otherwise than it is stored here
    // (it taxed it by a rate its tax item has there and not yet here): the
    // run names it, and the exchange's copy keeps that bill.
    void keepBillOtherwise(const InvoiceToSend &invoice, const QString &response, const QString &requestName,
        InvoiceExchange &exchange);
    // An invoice not sent whose copy keeps such a bill, and which QuickBooks
    // still bills otherwise than here: the run names it again. True when named.
    bool namedBilledOtherwise(const InvoiceToSend &invoice);
    void storeTxnId(const InvoiceToSend &invoice, const QString &txnId);
    // QuickBooks refused a modification because it changed the invoice too
    // since the last exchange (its EditSequence moved on): the run says so,
    // and the copy is marked so that the next import takes QuickBooks' invoice.
    // False when the answer is no such refusal.
    bool noteStaleRefusal(const InvoiceToSend &invoice, const QString &response);
    // Whether QuickBooks refused the invoice's changes so at an earlier export.
    static bool refusedBefore(const InvoiceToSend &invoice);
    // An added invoice that bills no tax while its customer's code would have
    // QuickBooks tax it: it takes QuickBooks' code that taxes nothing, stored
    // here and sent, or it is named not sent where QuickBooks holds none.
    // True when the invoice was dealt with so (the caller sends nothing).
    bool sentUntaxed(const InvoiceToSend &invoice);
    // An added invoice that bills a tax at a rate and names no tax item
    // QuickBooks holds (a register's sale): where QuickBooks now holds a
    // single tax item of that rate, the invoice takes it, stored here and
    // sent. True when the invoice was sent so.
    bool sentWithItemOfRate(const InvoiceToSend &invoice);
    // Whether QuickBooks' qbXML version holds the request; the run is told once when not.
    bool versionAllows(const QString &requestName);

    tiz::db::Connection &m_connection;
    InvoiceRunCounts &m_counts;
    std::function<void(const QString &)> m_report;
    HeldNames m_names;
    QString m_version; // the qbXML version QuickBooks reports, asked once per run
    bool m_versionAsked = false;
    bool m_toldTooOld = false; // the run has said its QuickBooks cannot modify invoices
    InvoiceTextWriter m_writer;
    TaxCodeNames m_taxCodes;
    InvoiceRead m_invoices; // an invoice read again after QuickBooks laid out its groups
};

} // namespace qb
