#pragma once

#include "exchange/qbexport/requests/exportrow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace tiz::db {
class Connection;
class Statement;
}

namespace qb {

// The lines of the listed invoices, in InvDetKey order, read for a batch of
// invoices at a time as the run reaches them, so that an export does not
// ask the database once per invoice. A batch that cannot be read is read
// again invoice by invoice, so only an invoice whose own lines cannot be
// read fails (ExportFailure).
class InvoiceLines
{
public:
    static constexpr int kBatch = 100;

    InvoiceLines(tiz::db::Connection &connection, const QList<ExportRow> &invoices);
    ~InvoiceLines();
    InvoiceLines(const InvoiceLines &) = delete;
    InvoiceLines &operator=(const InvoiceLines &) = delete;

    // The lines of the invoice at that position of the list (from 0).
    QList<ExportRow> linesOf(int position);
    // The query of one invoice's lines by the invoice's InvKey (its one '?').
    static const QString &byInvoiceKey();
    // The lines a run of statement gives for the values; a failed read
    // throws ExportFailure.
    static QList<ExportRow> readRows(
        tiz::db::Connection &connection, tiz::db::Statement &statement, const QList<tiz::Value> &values);

private:
    static QString numberKey(const QString &number) { return number.toCaseFolded(); }
    QString numberAt(int position) const;
    bool readBatch(int first);
    QList<ExportRow> readOne(const QString &number);

    tiz::db::Connection &m_connection;
    const QList<ExportRow> &m_invoices;
    std::unique_ptr<tiz::db::Statement> m_batchRows;
    std::unique_ptr<tiz::db::Statement> m_oneRows;
    QHash<QString, QList<ExportRow>> m_lines; // by the folded number, as the database compares them
    int m_batchEnd = 0; // the positions before it are read or looked at
    bool m_batchRead = false;
};

} // namespace qb
