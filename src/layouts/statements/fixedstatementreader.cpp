/*
 * Reads a statement in two steps. readParty() resets the FixedStatement, sets its side and period
 * and reads the party row. readRest() then reads the company, the balances and the period's
 * documents. The customer and vendor sides differ only in table and column names, which two
 * StatementSide values hold and which are pasted into the same SQL. Any failure goes through
 * failed().
 */
#include "layouts/statements/fixedstatementreader.h"

#include "core/balances/statementbalance.h"
#include "db/views/viewsql.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::layouts {

namespace fixedstatementreader_detail {

// The tables and columns in which the customer and vendor sides differ.
struct StatementSide
{
    const char *partyTable;
    const char *partyKey;
    const char *documents;
    const char *documentKey;
    const char *documentNumber;
    const char *documentParty;
    const char *documentRule;  // which documents of the table count
    const char *applications;  // counted applications to these documents
};

// Customers count only invoices with TxnType 0; vendors count every receipt, hence the always-true
// rule.
const StatementSide kCustomerSide{"Customer", "CustomerKey", "Invoice", "InvKey", "InvNomer", "Customer",
                                  "d.TxnType = 0", "PaymentDetaili"};
const StatementSide kVendorSide{"Vendor", "VendorKey", "Receiver", "ReceiverKey", "ReceiverNomer", "Vendor",
                                "1 = 1", "PaymentDetailVenR"};

const StatementSide &sideOf(bool vendor)
{
    return vendor ? kVendorSide : kCustomerSide;
}

}  // namespace fixedstatementreader_detail

FixedStatementReader::FixedStatementReader(db::Connection &connection)
    : LayoutRowReader(connection, QStringLiteral("A query of the statement failed."))
{
}

// The party's own row: the balance view would sum every party's documents
// to give the few columns the head prints.
FixedStatementReader::Found FixedStatementReader::readParty(const QString &kind, std::int32_t key,
                                                            const QDate &from, const QDate &to,
                                                            FixedStatement &statement)
{
    using namespace fixedstatementreader_detail;
    // The reset clears the previous party's documents and company, since readDocuments appends and
    // the reader is reused.
    statement = FixedStatement{};
    statement.vendor = kind == QLatin1String("Vendor");
    statement.from = from;
    statement.to = to;
    const StatementSide &side = sideOf(statement.vendor);
    return readRow(QStringLiteral("SELECT CompanyName, FullName, BillingAddress1, BillingAddress2, BillingAddress3, "
                                  "BillingAddress4, Phone1 FROM %1 WHERE %2 = ?")
                       .arg(QLatin1String(side.partyTable), QLatin1String(side.partyKey)),
                   {Value(qint64(key))}, statement.party);
}

bool FixedStatementReader::readRest(std::int32_t key, FixedStatement &statement)
{
    if (!readCompany(statement.company))
        return false;
    // Balances are read before documents, and a failed balance read skips the documents.
    return readBalances(key, statement) && readDocuments(key, statement);
}

// The opening and current balance, as every statement states them.
bool FixedStatementReader::readBalances(std::int32_t key, FixedStatement &statement)
{
    const std::optional<core::StatementBalance> balance =
        core::StatementBalance::read(m_connection, statement.vendor, key, statement.from, statement.to);
    if (!balance)
        return failed();
    statement.opening = balance->opening.toDouble();
    statement.current = balance->current.toDouble();
    return true;
}

// The documents of the period (its last day whole) with everything paid on
// them, whatever the payments' dates.
bool FixedStatementReader::readDocuments(std::int32_t key, FixedStatement &statement)
{
    using namespace fixedstatementreader_detail;
    const StatementSide &side = sideOf(statement.vendor);
    // documentRule is spliced in as raw SQL. Only documents with Status below 2 or none count.
    // Paid sums the applications whose InvKey matches the document's key on both sides, whatever
    // the payment dates.
    const QString sql =
        QStringLiteral("SELECT d.Date, d.%2 AS InvNomer, d.Total, d.Notes, "
                       "(SELECT %7 FROM %6 a WHERE a.InvKey = d.%3) AS Paid "
                       "FROM %1 d WHERE d.%4 = ? AND %5 AND (d.Status < 2 OR d.Status IS NULL) "
                       "AND d.Date >= ? AND d.Date < ? ORDER BY d.Date, d.%2, d.%3")
            .arg(QLatin1String(side.documents), QLatin1String(side.documentNumber), QLatin1String(side.documentKey),
                 QLatin1String(side.documentParty), QLatin1String(side.documentRule),
                 QLatin1String(side.applications), ViewSql(m_connection.engine()).moneySum(QStringLiteral("a.PaidAmount")));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    // The upper bound is the day after the last and exclusive, so all of the last day counts; a
    // period ending 3/31 runs to before 4/1.
    if (!rows.isValid() || !rows.exec({Value(qint64(key)), Value(statement.from), Value(statement.to.addDays(1))}))
        return failed();
    LayoutRow::Labels labels;
    while (rows.next())
        statement.documents.push_back(LayoutRow::fromStatement(rows, labels));
    // An error while stepping through rows fails the whole read, even after some documents were
    // added.
    return rows.failed() ? failed() : true;
}

}  // namespace tiz::layouts
