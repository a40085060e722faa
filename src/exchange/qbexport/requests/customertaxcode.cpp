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

std::optional<HeldTaxCode> heldCodeOfTaxability(tiz::db::Connection &connection, std::int64_t code)
{
    const tiz::Value key(static_cast<long long>(code));
    return firstHeld(connection,
        QStringLiteral("SELECT PKey, TaxCode FROM SalesTaxCode WHERE ListID <> '' AND (PKey = ? OR Taxable = "
                       "COALESCE((SELECT t.Taxable FROM SalesTaxCode t WHERE t.PKey = ?), 1))"
                       " ORDER BY CASE WHEN PKey = ? THEN 0 ELSE 1 END, InActive, PKey"),
        { key, key, key });
}

std::optional<HeldTaxCode> customerCodeQuickBooksApplies(tiz::db::Connection &connection, bool held,
    std::int64_t code)
{
    if (held && code > 0)
        return HeldTaxCode { code, QString() };
    return heldCodeOfTaxability(connection, held ? 0 : std::max<std::int64_t>(code, 0));
}

std::optional<std::int64_t> invoiceCodeQuickBooksApplies(tiz::db::Connection &connection, std::int64_t invoiceCode,
    std::int64_t customer)
{
    if (invoiceCode > 0)
        return invoiceCode;
    if (customer <= 0)
        return std::int64_t(0);
    tiz::db::Statement row = connection.prepare(
        QStringLiteral("SELECT ListID, SalesTaxCode FROM Customer WHERE CustomerKey = ?"),
        tiz::db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(customer)) }))
        return std::nullopt;
    if (!row.next())
        return row.failed() ? std::nullopt : std::optional<std::int64_t>(0);
    const bool held = !Module1::FieldText(row.value(0)).toText().trimmed().isEmpty();
    const auto code = std::int64_t(Module1::NumOrZero(row.value(1)));
    if (row.failed())
        return std::nullopt;
    const std::optional<HeldTaxCode> applied = customerCodeQuickBooksApplies(connection, held, code);
    if (!applied)
        return std::nullopt;
    return applied->key;
}

std::optional<HeldTaxCode> heldUntaxedCode(tiz::db::Connection &connection)
{
    return firstHeld(connection,
        QStringLiteral("SELECT PKey, TaxCode FROM SalesTaxCode WHERE ListID <> '' AND Taxable = 0"
                       " ORDER BY InActive, PKey"),
        {});
}

} // namespace qb
