#include "exchange/qbexport/requests/customertaxcode.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <algorithm>

namespace qb {

namespace {

    // The first code QuickBooks holds of the query's choice, in its order.
    std::optional<HeldTaxCode> firstHeld(tiz::db::Connection &connection, const QString &sql,
        const QList<tiz::Value> &values)
    {
        tiz::db::Statement rows = connection.prepare(sql, tiz::db::Connection::StatementUse::Once);
        if (!rows.isValid() || !rows.exec(values))
            return std::nullopt;
        HeldTaxCode held;
        if (rows.next()) {
            held.key = rows.value(0).toInteger();
            held.name = Module1::FieldText(rows.value(1)).toText();
        }
        if (rows.failed())
            return std::nullopt;
        return held;
    }

} // namespace

QString customerCodeSql(const QString &held, const QString &own)
{
    // His own where QuickBooks holds him and he has one; else his own code
    // where QuickBooks holds it; else the first code QuickBooks holds of his
    // code's taxability (taxable without one, or held: the default), an
    // active one before an inactive one, each by key.
    const QString taxability = QStringLiteral(
        "CASE WHEN %1 THEN 1 ELSE COALESCE((SELECT o.Taxable FROM SalesTaxCode o WHERE o.PKey = %2), 1) END")
                                   .arg(held, own);
    return QStringLiteral("COALESCE(CASE WHEN %1 AND %2 > 0 THEN %2 END,"
                          " (SELECT MIN(t.PKey) FROM SalesTaxCode t WHERE t.ListID <> '' AND t.PKey = %2 AND NOT (%1)),"
                          " (SELECT MIN(t.PKey) FROM SalesTaxCode t WHERE t.ListID <> '' AND t.InActive = 0"
                          " AND t.Taxable = %3),"
                          " (SELECT MIN(t.PKey) FROM SalesTaxCode t WHERE t.ListID <> '' AND t.Taxable = %3), 0)")
        .arg(held, own, taxability);
}

QString invoiceCustomerCodeSql()
{
    return QStringLiteral("(SELECT %1 FROM Customer c WHERE c.CustomerKey = ?)")
        .arg(customerCodeSql(QStringLiteral("(COALESCE(c.ListID, '') <> '')"),
            QStringLiteral("COALESCE(c.SalesTaxCode, 0)")));
}

namespace {

    // The code a customer of that holding and code is taxed by, with its name.
    std::optional<HeldTaxCode> codeOf(tiz::db::Connection &connection, bool held, std::int64_t code)
    {
        return firstHeld(connection,
            QStringLiteral("SELECT t.PKey, t.TaxCode FROM SalesTaxCode t WHERE t.PKey ="
                           " (SELECT %1 FROM (SELECT CAST(? AS INTEGER) AS own) x)")
                .arg(customerCodeSql(held ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)"),
                    QStringLiteral("x.own"))),
            { tiz::Value(static_cast<long long>(std::max<std::int64_t>(code, 0))) });
    }

} // namespace

std::optional<HeldTaxCode> heldCodeOfTaxability(tiz::db::Connection &connection, std::int64_t code)
{
    return codeOf(connection, false, code);
}

std::optional<HeldTaxCode> customerCodeQuickBooksApplies(tiz::db::Connection &connection, bool held,
    std::int64_t code)
{
    if (held && code > 0) // his own, as customerCodeSql gives it, without a read
        return HeldTaxCode { code, QString() };
    return codeOf(connection, held, code);
}

std::optional<std::int64_t> invoiceCodeQuickBooksApplies(tiz::db::Connection &connection, std::int64_t invoiceCode,
    std::int64_t customer)
{
    if (invoiceCode > 0)
        return invoiceCode;
    if (customer <= 0)
        return std::int64_t(0);
    tiz::db::Statement row = connection.prepare(QStringLiteral("SELECT %1").arg(invoiceCustomerCodeSql()),
        tiz::db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(customer)) }))
        return std::nullopt;
    const std::int64_t applied = row.next() ? std::int64_t(Module1::NumOrZero(row.value(0))) : 0;
    if (row.failed())
        return std::nullopt;
    return applied;
}

std::optional<HeldTaxCode> heldUntaxedCode(tiz::db::Connection &connection)
{
    return firstHeld(connection,
        QStringLiteral("SELECT PKey, TaxCode FROM SalesTaxCode WHERE ListID <> '' AND Taxable = 0"
                       " ORDER BY InActive, PKey"),
        {});
}

} // namespace qb
