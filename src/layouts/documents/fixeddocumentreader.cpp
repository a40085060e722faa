#include "layouts/documents/fixeddocumentreader.h"

#include "core/values/rowrecheck.h"
#include "layouts/documents/documentlayoutkind.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "preview/loading/tillroundingrow.h"

namespace tiz::layouts {

FixedDocumentReader::FixedDocumentReader(db::Connection &connection)
    : LayoutRowReader(connection, QStringLiteral("A query of the layout failed."))
{
}

FixedDocumentReader::Found FixedDocumentReader::read(const DocumentLayoutKind &kind, std::int32_t key,
                                                     FixedDocument &document, bool &complete)
{
    document = FixedDocument{};
    document.kind = &kind;
    const core::RowRecheck recheck(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn));
    return readAsOne(recheck,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                         .arg(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn)),
                     key, document.header, [&] { return restReads(key, document); },
                     [&] { return readRest(key, document); }, complete);
}

QString FixedDocumentReader::detailQuery(const DocumentLayoutKind &kind)
{
    if (kind.isReceipt())
        return QStringLiteral(
            "SELECT q.RecDetKey, q.ProductCode, q.Description, q.Taxable, q.ToDayReceiv AS Quantity, "
            "q.Costs AS UnitPrice, q.Extention, q.DescriptionS, Product.Comments AS ItemComments "
            "FROM ReceiverDetailq q LEFT JOIN ReceiverDetail r ON r.RecDetKey = q.RecDetKey "
            "LEFT JOIN Product ON r.ProductKey = Product.ProductKey "
            "WHERE q.ReceiverNomer = ? ORDER BY q.RecDetKey");
    if (kind.isPurchaseOrder())
        return QStringLiteral(
            "SELECT d.POrdKey AS InvKey, d.POrdDetKey, d.ProductCode, d.Description, d.Taxable, d.Quantity, "
            "d.UnitPrice, d.Extention, d.ProductKey, d.POrdNomer, '' AS DescriptionS, "
            "Product.Comments AS ItemComments FROM POrderDetail d "
            "LEFT JOIN Product ON d.ProductKey = Product.ProductKey "
            "WHERE d.POrdNomer = ? ORDER BY d.POrdDetKey");
    return QStringLiteral(
               "SELECT d.InvKey, d.InvDetKey, d.ProductCode, d.Description, d.Taxable, d.Quantity, "
               "d.UnitPrice, d.Extention, d.ProductKey, d.InvNomer, d.Serial, d.DescriptionS, "
               "Product.Comments AS ItemComments FROM %1 d "
               "LEFT JOIN Product ON d.ProductKey = Product.ProductKey "
               "WHERE d.InvNomer = ? ORDER BY d.InvDetKey")
        .arg(QLatin1String(kind.detailSource));
}

// A document without a party prints without the party block.
std::optional<db::BatchStep> FixedDocumentReader::partyRead(const FixedDocument &document) const
{
    const DocumentLayoutKind &kind = *document.kind;
    const Value partyKey = document.header.value(QLatin1String(kind.partyColumn));
    if (partyKey.isEmptyOrNull())
        return std::nullopt;
    return db::BatchStep{ kind.vendorParty
                              ? QStringLiteral("SELECT VendorNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                               "BillingAddress3, BillingAddress4 FROM Vendor WHERE VendorKey = ?")
                              : QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                               "BillingAddress3, BillingAddress4 FROM Customer WHERE CustomerKey = ?"),
                          { partyKey } };
}

std::optional<db::BatchStep> FixedDocumentReader::linesRead(const FixedDocument &document) const
{
    const Value number = document.header.value(QLatin1String(document.kind->numberColumn));
    if (number.isEmptyOrNull() || number.toText().isEmpty())
        return std::nullopt;
    return db::BatchStep{ detailQuery(*document.kind), { Value(number.toText()) } };
}

db::BatchStep FixedDocumentReader::paidRead(const FixedDocument &document, std::int32_t key)
{
    return { QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(QLatin1String(document.kind->paidView)),
             { Value(qint64(key)) } };
}

std::vector<db::BatchStep> FixedDocumentReader::restReads(std::int32_t key, const FixedDocument &document) const
{
    std::vector<db::BatchStep> reads;
    if (std::optional<db::BatchStep> party = partyRead(document))
        reads.push_back(std::move(*party));
    reads.push_back(companyRead());
    if (std::optional<db::BatchStep> lines = linesRead(document))
        reads.push_back(std::move(*lines));
    reads.push_back(paidRead(document, key));
    return reads;
}

bool FixedDocumentReader::readRest(std::int32_t key, FixedDocument &document)
{
    document.party.reset();
    document.company.reset();
    document.lines.clear();
    document.paid = Value::null();
    if (const std::optional<db::BatchStep> party = partyRead(document))
        if (!readOptionalRow(*party, document.party))
            return false;
    if (!readCompany(document.company))
        return false;

    if (const std::optional<db::BatchStep> read = linesRead(document)) {
        db::Statement lines = m_connection.prepare(read->sql, db::Connection::StatementUse::Once);
        if (!lines.isValid() || !lines.exec(read->values))
            return failed();
        LayoutRow::Labels labels;
        while (lines.next())
            document.lines.push_back(LayoutRow::fromStatement(lines, labels));
        if (lines.failed())
            return failed();
        // A register sale prints what its till took under the prices, as its receipt did.
        for (const QHash<QString, Value> &closing : preview::TillRoundingRow::of(
                 document.header.value(preview::TillRoundingRow::kColumn), document.header.value(QStringLiteral("Total")))) {
            LayoutRow row;
            for (auto it = closing.begin(); it != closing.end(); ++it)
                row.set(it.key(), it.value());
            document.lines.push_back(row);
        }
    }

    LayoutRow paid;
    const db::BatchStep paidStep = paidRead(document, key);
    const Found paidFound = readRow(paidStep.sql, paidStep.values, paid);
    if (paidFound == Found::Failed)
        return false;
    document.paid = paidFound == Found::Row ? paid.value(QStringLiteral("Paid")) : Value::null();
    return true;
}

}  // namespace tiz::layouts
