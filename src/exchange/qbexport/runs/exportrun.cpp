#include "exchange/qbexport/runs/exportrun.h"

#include "exchange/records/customer.h"
#include "exchange/processor/linklost.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/copies/invoicelines.h"
#include "exchange/qbexport/runs/invoicerequest.h"
#include "exchange/qbexport/requests/listexports.h"
#include "exchange/qbexport/requests/partyadds.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "exchange/qbexport/answers/quietquery.h"
#include "exchange/qbexport/runs/runlog.h"
#include "exchange/qbexport/runs/unansweredadds.h"
#include "exchange/records/terms.h"
#include "exchange/records/vendor.h"
#include "exchange/webconnector/processorrunscope.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QSet>
#include <algorithm>
#include <exception>

namespace qb {

namespace exportrun_detail {

    // The QuickBooks lists an invoice run reads, in order.
    const QList<int> kInvoiceRunLists { 11, 12, 16, 0 };
    constexpr int kInvoiceQuery = 8;
    constexpr int kCustomerQuery = 0;
    constexpr int kVendorQuery = 2;
    constexpr int kTermsQuery = 16;

    QList<ExportRow> readRows(tiz::db::Connection &connection, tiz::db::Statement &rows,
        const QList<tiz::Value> &values, const QString &table)
    {
        if (!rows.isValid() || !rows.exec(values))
            throw ExportFailure::reading(connection, table);
        QList<ExportRow> read;
        const auto columns = ExportRow::columnsOf(rows);
        while (rows.next())
            read.append(ExportRow::current(rows, columns));
        if (rows.failed())
            throw ExportFailure::reading(connection, table);
        return read;
    }

    QList<ExportRow> readRows(tiz::db::Connection &connection, const QString &sql, const QList<tiz::Value> &values,
        const QString &table)
    {
        tiz::db::Statement rows = connection.prepare(sql, tiz::db::Connection::StatementUse::Once);
        return readRows(connection, rows, values, table);
    }

    // The invoices with their customer, terms and ship-method names.
    const QString kInvoiceJoins = QStringLiteral(
        " FROM ((Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) LEFT JOIN PaymentTerms "
        "ON Invoice.TermPkey = PaymentTerms.PKey) LEFT JOIN ShipMethod ON Invoice.ShipMethod = ShipMethod.PKey");
    const QString kJoinedNames = QStringLiteral(
        "Customer.FullName AS CustomerName, PaymentTerms.PaymentTerm AS PaymentTerm, "
        "ShipMethod.ShippingMethod AS ShippingMethod");

    // What a run whose link was lost had sent and what not: counts, then the
    // listed records from the one it was at (1-based position; 0 before the
    // first, when none was sent) to the end.
    QString notSentNote(const QString &sent, const QList<ExportRow> &rows, qsizetype position, const QString &noun,
        const QString &nameColumn)
    {
        if (position < 1 || rows.isEmpty())
            return QStringLiteral("No %1 were sent.").arg(noun);
        const qsizetype left = rows.size() - position + 1;
        if (left <= 0)
            return sent + u'.';
        return QStringLiteral("%1; %2 of the %3 listed %4 were not sent, from \"%5\" on.")
            .arg(sent)
            .arg(left)
            .arg(rows.size())
            .arg(noun, rows[position - 1].text(nameColumn));
    }

    // The invoice run's note: as notSentNote, but the invoice whose add went
    // unanswered is named apart, as QuickBooks may hold it.
    QString invoicesNotSentNote(const QString &sent, const QList<ExportRow> &invoices, qsizetype position,
        bool unanswered)
    {
        const QString invoicesNoun = QStringLiteral("invoices");
        if (!unanswered)
            return notSentNote(sent, invoices, position, invoicesNoun, QStringLiteral("InvNomer"));
        const QString number = invoices[position - 1].text(QStringLiteral("InvNomer"));
        const QString named = QStringLiteral("%1; invoice \"%2\": sent, no answer: look in QuickBooks").arg(sent, number);
        return notSentNote(named, invoices, position + 1, invoicesNoun, QStringLiteral("InvNomer"));
    }


    // The invoice's lines name an item the run left out of QuickBooks: the
    // first such. An item without a name QuickBooks cannot hold (the item
    // step refused it): it is named by its code, and never sent as one.
    QString leftOutItemOf(const QList<ExportRow> &details)
    {
        for (const ExportRow &line : details) {
            const QString name = line.text(QStringLiteral("ItemFullName")).trimmed();
            if (RunLog::isItemLeftOut(name))
                return name;
            if (line.key(QStringLiteral("ItemKey")) > 0 && name.isEmpty()
                && line.text(QStringLiteral("ItemListID")).trimmed().isEmpty())
                return line.text(QStringLiteral("ProductCode")).trimmed();
        }
        return {};
    }

    // Adds to notes, when the step it lives in is left by an exception (the
    // link lost), what the step had sent and what not; nothing otherwise.
    class UnsentNote
    {
    public:
        UnsentNote(QStringList &notes, std::function<QString()> note)
            : m_notes(notes)
            , m_note(std::move(note))
            , m_exceptions(std::uncaught_exceptions())
        {
        }
        ~UnsentNote()
        {
            if (std::uncaught_exceptions() > m_exceptions)
                m_notes.append(m_note());
        }
        UnsentNote(const UnsentNote &) = delete;
        UnsentNote &operator=(const UnsentNote &) = delete;

    private:
        QStringList &m_notes;
        std::function<QString()> m_note;
        int m_exceptions;
    };

    void showFailure(const QString &text)
    {
        tiz::ui::msgBox(text, tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Export"));
    }

    QSet<QString> heldNames(bool customers)
    {
        QSet<QString> names;
        if (customers && modQuickBooks::QbCustomers)
            for (const auto &customer : *modQuickBooks::QbCustomers)
                names.insert((*customer)[Customer::FullName].trimmed().toCaseFolded());
        if (!customers && modQuickBooks::QbVendors)
            for (const auto &entry : *modQuickBooks::QbVendors)
                names.insert((*entry)[vendor::Name].trimmed().toCaseFolded());
        return names;
    }

    // Invoices QuickBooks holds otherwise than they stand here: the clerk
    // is told which, as the run could not mend them.
    QString layoutsKeptNote(const InvoiceRunCounts &counts)
    {
        return QStringLiteral("\r\nQuickBooks laid out the groups of invoice(s) %1 from their group items otherwise "
                              "than they stand here, and keeps them so: this QuickBooks (qbXML %2) cannot take "
                              "the change, which needs qbXML %3 or later.")
            .arg(counts.layoutsKept.join(QStringLiteral(", ")), counts.version,
                QbLimits::firstVersion(u"InvoiceMod"));
    }

    // What the invoice run did with the invoices whose add went unanswered
    // before: those QuickBooks was found to hold, and those it could not be
    // asked about or holds twice, neither taken nor sent, each with why.
    struct UnansweredInvoices
    {
        QStringList taken;
        QStringList unsettled;
    };

    // The invoice run's closing message: its counts, then the unanswered
    // invoices, those left out for an item QuickBooks lacks and those whose
    // groups QuickBooks keeps otherwise.
    QString invoiceSummary(const InvoiceRunCounts &counts, const UnansweredInvoices &unanswered, const QStringList &leftOut)
    {
        QString summary = QStringLiteral("Updated %1   Added %2 invoices").arg(counts.updated).arg(counts.added);
        if (!unanswered.taken.isEmpty())
            summary += QStringLiteral("\r\nFound in QuickBooks, sent before with no answer, and not added again: %1.")
                           .arg(unanswered.taken.join(QStringLiteral(", ")));
        if (!unanswered.unsettled.isEmpty())
            summary += QStringLiteral("\r\nSent before with no answer, and not sent again, as it is not known "
                                      "whether QuickBooks holds them once: %1. Look in QuickBooks.")
                           .arg(unanswered.unsettled.join(QStringLiteral(", ")));
        if (!leftOut.isEmpty())
            summary += QStringLiteral("\r\nNot sent, as each uses an item QuickBooks lacks and this export could "
                                      "not add to it: %1.")
                           .arg(leftOut.join(QStringLiteral(", ")));
        if (!counts.layoutsKept.isEmpty())
            summary += layoutsKeptNote(counts);
        return summary;
    }

} // namespace exportrun_detail

QString invoiceRunQuery()
{
    using namespace exportrun_detail;
    QString sql = QStringLiteral("SELECT ");
    for (const QString &column : invoiceStepColumns())
        sql += QStringLiteral("Invoice.") + column + QStringLiteral(", ");
    return sql + kJoinedNames + kInvoiceJoins;
}

QString exportListQuery(const QString &kind)
{
    if (kind == u"Invoice")
        return QStringLiteral("SELECT Invoice.*, ") + exportrun_detail::kJoinedNames + exportrun_detail::kInvoiceJoins;
    if (kind == u"Item")
        return QStringLiteral("SELECT * FROM Stock");
    if (kind == u"Customer")
        return QStringLiteral("SELECT * FROM CustomerBalance0");
    if (kind == u"Vendor")
        return QStringLiteral("SELECT * FROM VendorBalance0");
    if (kind == u"PaymentTerms")
        return QStringLiteral("SELECT * FROM PaymentTerms");
    return {};
}

ItemSelection listedRows(const QString &keyColumn, const QString &listKey, const QString &listSelect,
    const QString &condition, const QList<tiz::Value> &values)
{
    QString inner = listSelect;
    if (!condition.trimmed().isEmpty())
        inner += QStringLiteral(" WHERE ") + condition;
    return { keyColumn + QStringLiteral(" IN (SELECT ") + listKey + QStringLiteral(" FROM (") + inner
            + QStringLiteral(") listedrows)"),
        values };
}

QbExportRun::QbExportRun(tiz::db::Connection &connection, const QString &mode, const ItemSelection &filter)
    : m_connection(connection)
    , m_mode(mode)
    , m_filter(filter)
{
}

ExportOutcome QbExportRun::run()
{
    const RunLog::Scope log(m_report); // what a step refuses before sending shows in the report
    // A wait for QuickBooks' answer sees Stop: it ends at once, as a lost link ends the run.
    const webconnector::ProcessorRunScope processorScope(m_hooks);
    m_unsent.clear();
    try {
        return runMode();
    } catch (const LinkLost &lost) {
        // One message for the whole run: why it ended, what went and what did not.
        const QString message = (QStringList { lost.message() } + m_unsent).join(QStringLiteral("\r\n"));
        const ExportOutcome outcome { true, lost.error().hresult == kErrorStopped, 0, 0, message };
        report(QStringLiteral("\r\n") + outcome.summary);
        exportrun_detail::showFailure(outcome.summary);
        return outcome;
    }
}

ExportOutcome QbExportRun::runMode()
{
    if (m_mode == u"Invoice")
        return runInvoices();
    if (m_mode == u"Customer" || m_mode == u"Vendor")
        return runParties(m_mode == u"Customer");
    if (m_mode == u"PaymentTerms")
        return runTerms();
    if (m_mode == u"Item") {
        modQuickBooks::ExportItems(m_connection, m_filter, false);
        return { true, false, 0, 0, {} };
    }
    return {};
}

ExportOutcome QbExportRun::runInvoices()
{
    using namespace exportrun_detail;
    ExportOutcome outcome { true, false, 0, 0, {} };
    InvoiceRunCounts counts;
    QString items; // the items' report, its summary last
    QStringList leftOut; // "number uses \"item\"" of the invoices naming an item QuickBooks lacks
    UnansweredInvoices unansweredBefore; // the numbers of the adds an earlier run had no answer to
    QList<ExportRow> invoices;
    int position = 0;
    bool unanswered = false; // the invoice at position was sent and its answer never came
    const UnsentNote unsent(m_unsent, [&] {
        const QString itemSummary = items.section(QStringLiteral("\r\n"), -1);
        return (itemSummary.isEmpty() ? QString() : itemSummary + QStringLiteral("\r\n"))
            + invoicesNotSentNote(
                QStringLiteral("Updated %1   Added %2 invoices").arg(counts.updated).arg(counts.added), invoices,
                position, unanswered);
    });
    if (m_hooks.yield)
        m_hooks.yield();
    const int linesBefore = RunLog::linesWritten();
    items = modQuickBooks::ExportItems(m_connection, {}, true);
    // After a line the item step wrote (an item not sent), on a line of its own.
    report(RunLog::linesWritten() > linesBefore && !items.startsWith(QStringLiteral("\r\n"))
            ? QStringLiteral("\r\n") + items
            : items);
    if (m_hooks.yield)
        m_hooks.yield();
    for (const int kind : kInvoiceRunLists)
        readQueryQuietly(kind); // a list that cannot be read is added to blind, as QuickBooks refuses doubles
    if (!readQueryQuietly(kInvoiceQuery)) {
        QString sql = invoiceRunQuery();
        if (!m_filter.condition.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + m_filter.condition;
        sql += QStringLiteral(" ORDER BY Invoice.InvKey");
        invoices = readRows(m_connection, sql, m_filter.values, QStringLiteral("Invoice"));
        const HeldInvoices held;
        InvoiceStep step(m_connection, counts, m_report);
        InvoiceLines lines(m_connection, invoices);
        UnansweredAdds unansweredAdds(m_connection);
        for (position = 1; position <= invoices.size(); ++position) {
            if (m_hooks.progress)
                m_hooks.progress(position, int(invoices.size()));
            if (m_hooks.stopRequested && m_hooks.stopRequested()) {
                outcome.stopped = true;
                break;
            }
            if (m_hooks.yield)
                m_hooks.yield();
            const ExportRow &row = invoices[position - 1];
            try {
                const QList<ExportRow> details = lines.linesOf(position - 1);
                const QString txnId = row.text("TxnID").trimmed();
                const std::shared_ptr<cInvoice> found = held.find(txnId);
                const InvoiceToSend invoice { row, details, found,
                    found ? held.lines(txnId) : QList<std::shared_ptr<InvoiceItem>>() };
                if (const QString item = leftOutItemOf(details); !item.isEmpty()) {
                    leftOut << QStringLiteral("%1 uses \"%2\"").arg(row.text("InvNomer"), item);
                    continue;
                }
                if (!found && UnansweredAdds::isMarked(row)) {
                    const UnansweredAdds::Answer asked = unansweredAdds.ask(invoice);
                    if (asked.asked == UnansweredAdds::Asked::Unknown)
                        unansweredBefore.unsettled
                            << QStringLiteral("%1 (%2)").arg(row.text("InvNomer"), asked.why);
                    if (asked.asked == UnansweredAdds::Asked::Taken) {
                        unansweredBefore.taken << row.text("InvNomer");
                        step.sendChangesSince(row.key("InvKey"), asked.held->invoice, asked.held->lines);
                    }
                    if (asked.asked != UnansweredAdds::Asked::Absent)
                        continue;
                }
                sendInvoice(step, unansweredAdds, invoice, unanswered);
            } catch (const ExportFailure &failure) {
                tiz::ui::msgBox(failure.description(), tiz::ui::vbOKOnly);
            }
        }
    }
    outcome.added = counts.added;
    outcome.updated = counts.updated;
    outcome.summary = invoiceSummary(counts, unansweredBefore, leftOut);
    report(QStringLiteral("\r\n") + outcome.summary);
    tiz::ui::msgBox(outcome.summary, tiz::ui::vbOKOnly);
    return outcome;
}

void QbExportRun::sendInvoice(
    InvoiceStep &step, UnansweredAdds &unansweredAdds, const InvoiceToSend &invoice, bool &unanswered)
{
    try {
        step.send(invoice);
    } catch (LinkLost &lost) {
        // An add QuickBooks may have carried out: the next run asks before adding it again.
        if (!invoice.held && lost.unansweredRequest().contains(QLatin1String("<InvoiceAddRq"))) {
            unanswered = true;
            try {
                unansweredAdds.mark(invoice);
            } catch (const ExportFailure &failure) {
                lost.note(QStringLiteral("That the invoice %1 went unanswered could not be stored: %2")
                              .arg(invoice.row.text("InvNomer"), failure.description()));
            }
        }
        throw;
    }
}

ExportOutcome QbExportRun::runParties(bool customers)
{
    using namespace exportrun_detail;
    ExportOutcome outcome { true, false, 0, 0, {} };
    const QString noun = customers ? QStringLiteral(" customers") : QStringLiteral(" vendors");
    QList<ExportRow> rows;
    qsizetype position = 0;
    const UnsentNote unsent(m_unsent, [&] {
        return notSentNote(QStringLiteral("Added %1%2").arg(outcome.added).arg(noun), rows, position, noun.trimmed(),
            QStringLiteral("FullName"));
    });
    if (customers) {
        modQuickBooks::ExportCustomerTypes(m_connection);
        // A customer goes with the code QuickBooks taxes him by: the codes first.
        modQuickBooks::ExportSalesTaxCodes(m_connection);
    } else
        modQuickBooks::ExportVendorTypes(m_connection);
    if (const std::optional<QString> failure = readQueryQuietly(customers ? kCustomerQuery : kVendorQuery)) {
        // Adding without knowing what QuickBooks holds would double its entries.
        outcome.summary = QStringLiteral("The%1 of QuickBooks could not be read, so none were added: ").arg(noun) + *failure;
        report(outcome.summary);
        showFailure(outcome.summary);
        return outcome;
    }
    QString sql = exportListQuery(m_mode);
    if (!m_filter.condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + m_filter.condition;
    rows = readRows(m_connection, sql, m_filter.values, m_mode);
    // A job names its customer, which QuickBooks must hold first: the list
    // has no order of its own, so customers go before their jobs.
    if (customers)
        std::stable_sort(rows.begin(), rows.end(), [](const ExportRow &a, const ExportRow &b) {
            return a.text(QStringLiteral("FullName")).count(u':') < b.text(QStringLiteral("FullName")).count(u':');
        });
    QSet<QString> held = heldNames(customers);
    const auto folded = [](const QString &name) { return name.trimmed().toCaseFolded(); };
    // A job whose parent QuickBooks does not hold, not even after this run's
    // adds, is not sent: QuickBooks would refuse it.
    const modQuickBooks::HeldCustomers heldCustomers {
        [&](const QString &fullName) { return held.contains(folded(fullName)); },
        [&](const QString &fullName) { held.insert(folded(fullName)); } };
    for (position = 1; position <= rows.size(); ++position) {
        const ExportRow &row = rows[position - 1];
        if (held.contains(folded(row.text(QStringLiteral("FullName")))))
            continue;
        const std::int32_t key = row.key(QStringLiteral("CustomerKey"));
        if (customers ? modQuickBooks::AddCustomer(m_connection, key, heldCustomers)
                      : modQuickBooks::AddVendor(m_connection, key))
            ++outcome.added;
    }
    // The two texts differ in their leading blanks, as they always have.
    report((customers ? QStringLiteral("   Added ") : QStringLiteral("  Added ")) + QString::number(outcome.added) + noun);
    outcome.summary = (customers ? QStringLiteral("  Added ") : QStringLiteral("   Added ")) + QString::number(outcome.added) + noun;
    tiz::ui::msgBox(outcome.summary, tiz::ui::vbOKOnly);
    return outcome;
}

ExportOutcome QbExportRun::runTerms()
{
    using namespace exportrun_detail;
    ExportOutcome outcome { true, false, 0, 0, {} };
    QList<ExportRow> rows;
    qsizetype position = 0;
    const UnsentNote unsent(m_unsent, [&] {
        return notSentNote(QStringLiteral("Added %1 payment terms").arg(outcome.added), rows, position,
            QStringLiteral("payment terms"), QStringLiteral("PaymentTerm"));
    });
    if (const std::optional<QString> failure = readQueryQuietly(kTermsQuery)) {
        outcome.summary = QStringLiteral("The payment terms of QuickBooks could not be read, so none were added: ") + *failure;
        report(outcome.summary);
        showFailure(outcome.summary);
        return outcome;
    }
    QSet<QString> held;
    if (modQuickBooks::QbTerms)
        for (const auto &terms : *modQuickBooks::QbTerms)
            held.insert((*terms)[Terms::Name].trimmed().toCaseFolded());
    rows = readRows(m_connection, exportListQuery(m_mode), {}, m_mode);
    for (position = 1; position <= rows.size(); ++position)
        if (!held.contains(rows[position - 1].text(QStringLiteral("PaymentTerm")).trimmed().toCaseFolded())
            && modQuickBooks::AddTermsEntry(m_connection, rows[position - 1].key(QStringLiteral("PKey"))))
            ++outcome.added;
    outcome.summary = QStringLiteral("  Added %1 payment terms").arg(outcome.added);
    report(outcome.summary);
    tiz::ui::msgBox(outcome.summary, tiz::ui::vbOKOnly);
    return outcome;
}

} // namespace qb
