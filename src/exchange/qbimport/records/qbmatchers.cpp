#include "exchange/qbimport/records/qbmatchers.h"

#include "exchange/qbimport/writers/importdatabase.h"

namespace Module1 {

namespace {

    // What one matcher differs in: its table and key, the column its name is
    // searched in, the columns a hit by name writes the name into (after
    // ListID), and the one column a hit by ListID renames (none for some).
    struct MatcherKind
    {
        const char *table;
        const char *keyColumn;
        const char *nameColumn;
        QList<const char *> nameWrites;
        const char *renameColumn; // nullptr: a hit by ListID writes nothing
        bool blankNameIsEmpty; // a name of blanks counts as no name
    };

    const MatcherKind kCustomer { "Customer", "CustomerKey", "FullName",
        { "FullName", "CustomNomer" }, nullptr, true };
    const MatcherKind kVendor { "Vendor", "VendorKey", "FullName", { "VendorNomer", "FullName" },
        nullptr, false };
    const MatcherKind kProduct { "Product", "ProductKey", "FullName", { "FullName" }, "FullName",
        false };
    const MatcherKind kLineProduct { "Product", "ProductKey", "FullName", { "FullName" }, nullptr,
        false };
    const MatcherKind kLocation { "Warehouse", "PKey", "FullName", { "FullName" }, nullptr, false };
    const MatcherKind kTerms { "PaymentTerms", "PKey", "PaymentTerm", { "PaymentTerm" },
        "PaymentTerm", false };
    const MatcherKind kSalesTaxCode { "SalesTaxCode", "PKey", "TaxCode", { "TaxCode" }, "TaxCode",
        false };
    const MatcherKind kCustomerType { "CustomerType", "PKey", "FullName",
        { "CustomerType", "FullName" }, "CustomerType", false };
    const MatcherKind kVendorType { "VendorType", "PKey", "FullName", { "VendorType", "FullName" },
        "VendorType", false };
    const MatcherKind kJobType { "JobType", "PKey", "JobType", { "JobType" }, "JobType", false };

    std::int32_t match(
        qb::ImportDatabase &db, const MatcherKind &kind, const QString &listID, const QString &name)
    {
        if (listID.trimmed().isEmpty())
            return 0;
        const QString table = QLatin1String(kind.table);
        const QString key = QLatin1String(kind.keyColumn);
        const QString storedListId = qb::ImportDatabase::cut(table, QStringLiteral("ListID"), listID);

        const QString renameColumn = kind.renameColumn ? QLatin1String(kind.renameColumn) : key;
        const QList<qb::Row> byListId = db.rows(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE ListID = ? ORDER BY %1")
                .arg(key, renameColumn, table),
            { storedListId });
        if (!byListId.isEmpty()) {
            const std::int32_t found = qb::keyOf(byListId.first().value(0));
            if (kind.renameColumn && !name.isEmpty()) {
                const QString newName = qb::ImportDatabase::cut(table, renameColumn, name);
                // Exact comparison: a change of letter case is a rename too.
                if (byListId.first().value(1).toText() != newName)
                    db.update(table, key, found, { renameColumn }, { newName });
            }
            return found;
        }
        // An entry that could not be saved in this run stays absent: the
        // record that refers to it is refused, not linked to a stand-in.
        db.refuseFailedReference(table, listID);
        if (kind.blankNameIsEmpty ? name.trimmed().isEmpty() : name.isEmpty())
            return 0;

        const QString nameColumn = QLatin1String(kind.nameColumn);
        const QString searched = qb::ImportDatabase::cut(table, nameColumn, name);
        QStringList columns { QStringLiteral("ListID") };
        qb::Row values { storedListId };
        for (const char *column : kind.nameWrites) {
            columns.append(QLatin1String(column));
            values.append(qb::ImportDatabase::cut(table, QLatin1String(column), name));
        }
        const std::int32_t byName = qb::keyOf(
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                          .arg(key, table, nameColumn),
                { searched }));
        if (byName > 0) {
            db.update(table, key, byName, columns, values);
            return byName;
        }
        return db.insert(table, key, columns, values);
    }

} // namespace

std::int32_t MatchQbCustomer(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kCustomer, listID, name);
}
std::int32_t MatchQbVendor(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kVendor, listID, name);
}
std::int32_t MatchQbProduct(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kProduct, listID, name);
}
std::int32_t MatchQbLineProduct(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kLineProduct, listID, name);
}
std::int32_t MatchQbLocation(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kLocation, listID, name);
}
std::int32_t MatchQbTerms(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kTerms, listID, name);
}
std::int32_t MatchQbSalesTaxCode(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kSalesTaxCode, listID, name);
}
std::int32_t MatchQbCustomerType(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kCustomerType, listID, name);
}
std::int32_t MatchQbVendorType(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kVendorType, listID, name);
}
std::int32_t MatchQbJobType(qb::ImportDatabase &db, const QString &listID, const QString &name)
{
    return match(db, kJobType, listID, name);
}

std::int32_t GetOrAddJobStatus(qb::ImportDatabase &db, const QString &, const QString &name)
{
    if (name.isEmpty())
        return 0;
    const QString text = qb::ImportDatabase::cut(QStringLiteral("JobStatus"), QStringLiteral("JobStatus"), name);
    const QList<qb::Row> found = db.rows(
        QStringLiteral("SELECT PKey, JobStatus FROM JobStatus WHERE JobStatus = ? ORDER BY PKey"),
        { text });
    if (!found.isEmpty()) {
        const std::int32_t key = qb::keyOf(found.first().value(0));
        // The row takes the text as QuickBooks spells it.
        if (found.first().value(1).toText() != text)
            db.update(QStringLiteral("JobStatus"), QStringLiteral("PKey"), key,
                { QStringLiteral("JobStatus") }, { text });
        return key;
    }
    return db.insert(QStringLiteral("JobStatus"), QStringLiteral("PKey"),
        { QStringLiteral("JobStatus") }, { text });
}

std::int32_t GetProductTypeByListID(qb::ImportDatabase &db, const QString &listID)
{
    if (listID.trimmed().isEmpty())
        return 0;
    return qb::keyOf(db.scalar(
        QStringLiteral("SELECT ProdType FROM Product WHERE ListID = ? ORDER BY ProductKey"),
        { qb::ImportDatabase::cut(QStringLiteral("Product"), QStringLiteral("ListID"), listID) }));
}

QString SetFieldText(const QString &table, const QString &column, const QString &text)
{
    return qb::ImportDatabase::cut(table, column, text);
}

} // namespace Module1
