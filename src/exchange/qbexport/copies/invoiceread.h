#pragma once

#include "exchange/qbexport/requests/exportrow.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace tiz::db {
class Connection;
class Statement;
}

namespace qb {

// One invoice as the invoice run reads it, by its InvKey: its row of the
// run's query and its lines in InvDetKey order. The statements are kept for
// the reader's life, and on a server both reads go in one exchange.
class InvoiceRead
{
public:
    struct Invoice
    {
        ExportRow row; // with CustomerName, PaymentTerm, ShippingMethod
        QList<ExportRow> lines;
    };

    explicit InvoiceRead(tiz::db::Connection &connection);
    ~InvoiceRead();
    InvoiceRead(const InvoiceRead &) = delete;
    InvoiceRead &operator=(const InvoiceRead &) = delete;

    // An invoice that is not there and a read that fails each throw
    // ExportFailure, the one naming the invoice, the other the engine's error.
    Invoice read(std::int32_t invKey);

private:
    void readTogether(const QList<tiz::Value> &key);
    ExportRow readRow(std::int32_t invKey, const QList<tiz::Value> &key);
    tiz::db::Statement &statement(std::unique_ptr<tiz::db::Statement> &kept, const QString &sql);

    tiz::db::Connection &m_connection;
    const QString m_rowQuery;
    std::unique_ptr<tiz::db::Statement> m_row;
    std::unique_ptr<tiz::db::Statement> m_lines;
};

} // namespace qb
