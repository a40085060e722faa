#include "exchange/qbimport/records/taxcodetaxability.h"

#include "exchange/qbimport/writers/importdatabase.h"

namespace qb {

bool salesTaxCodeIsTaxable(ImportDatabase &db, const QString &codeName)
{
    const QString table = QStringLiteral("SalesTaxCode");
    if (!codeName.trimmed().isEmpty()) {
        const QList<Row> seen = db.rows(QStringLiteral("SELECT Taxable FROM SalesTaxCode WHERE TaxCode = ? "
                                                       "AND ListID IS NOT NULL AND ListID <> '' ORDER BY PKey"),
            { ImportDatabase::cut(table, QStringLiteral("TaxCode"), codeName) });
        if (!seen.isEmpty())
            return seen.first().value(0).toInteger() != 0;
    }
    return !codeName.contains(u'N');
}

} // namespace qb
