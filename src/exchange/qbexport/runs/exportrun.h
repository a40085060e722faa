#pragma once

#include "exchange/qbexport/requests/itemexport.h"
#include "exchange/qbimport/runs/recordloop.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tiz::db {
class Connection;
}

namespace qb {

class InvoiceStep;
class UnansweredAdds;
struct InvoiceToSend;

// How an export run ended.
struct ExportOutcome
{
    bool knownMode = false;
    bool stopped = false;
    int added = 0;
    int updated = 0;
    QString summary; // the closing message's text
};

// The invoice run's query: the columns the invoice step reads, with the
// customer, terms and ship-method names; conditions and order follow.
QString invoiceRunQuery();

// The rows an export of a kind reads ("Invoice" with its customer, terms and
// ship-method names); "" for a kind that exports nothing.
QString exportListQuery(const QString &kind);

// The export's condition for the rows a list shows: the key (keyColumn, as
// the export's query names it) among the keys (listKey) of the list's own
// query under its condition, so the list's column names never meet the
// export's joins.
ItemSelection listedRows(const QString &keyColumn, const QString &listKey, const QString &listSelect,
    const QString &condition, const QList<tiz::Value> &values);

// One export of the window's kind, apart from the window: "Invoice" (every
// item first, then QuickBooks' lists and the listed invoices one by one,
// with progress, a chance to handle events and the Stop flag before each),
// "Item", "Customer", "Vendor" and "PaymentTerms". The report lines go to
// report; the session must be open.
class QbExportRun
{
public:
    QbExportRun(tiz::db::Connection &connection, const QString &mode, const ItemSelection &filter);

    void setHooks(const RunHooks &hooks) { m_hooks = hooks; }
    void setReport(std::function<void(const QString &)> report) { m_report = std::move(report); }

    ExportOutcome run();

private:
    ExportOutcome runMode();
    ExportOutcome runInvoices();
    // Sends one invoice; an add whose answer never came is marked so
    // (unanswered) before the lost link ends the run.
    void sendInvoice(InvoiceStep &step, UnansweredAdds &unansweredAdds, const InvoiceToSend &invoice, bool &unanswered);
    ExportOutcome runParties(bool customers);
    ExportOutcome runTerms();
    void report(const QString &text) const
    {
        if (m_report)
            m_report(text);
    }

    tiz::db::Connection &m_connection;
    QString m_mode;
    ItemSelection m_filter;
    RunHooks m_hooks;
    std::function<void(const QString &)> m_report;
    // What the steps left by a lost link had sent and what not, in the order they ran.
    QStringList m_unsent;
};

} // namespace qb
