#include "exchange/qbexport/requests/customertaxcode.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace qb {

std::optional<HeldTaxCode> heldCodeOfTaxability(tiz::db::Connection &connection, std::int64_t code)
{
    const tiz::Value key(static_cast<long long>(code));
    tiz::db::Statement rows = connection.prepare(
        QStringLiteral("SELECT PKey, TaxCode FROM SalesTaxCode WHERE ListID <> '' AND (PKey = ? OR Taxable = "
                       "COALESCE((SELECT t.Taxable FROM SalesTaxCode t WHERE t.PKey = ?), 1))"
                       " ORDER BY CASE WHEN PKey = ? THEN 0 ELSE 1 END, InActive, PKey"),
        tiz::db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec({ key, key, key }))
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

} // namespace qb
