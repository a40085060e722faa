#include "layouts/documents/fixeddocumentreader.h"

#include "layouts/documents/documentlayoutkind.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::layouts {

FixedDocumentReader::FixedDocumentReader(db::Connection &connection)
    : LayoutRowReader(connection, QStringLiteral("A query of the layout failed."))
{
}

FixedDocumentReader::Found FixedDocumentReader::readHeader(const DocumentLayoutKind &kind, std::int32_t key,
                                                           FixedDocument &document)
{
    document = FixedDocument{};
    document.kind = &kind;
    return readRow(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                       .arg(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn)),
                   {Value(qint64(key))}, document.header);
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

bool FixedDocumentReader::readRest(std::int32_t key, FixedDocument &document)
{
    const DocumentLayoutKind &kind = *document.kind;
    // A document without a party prints without the party block.
    const Value partyKey = document.header.value(QLatin1String(kind.partyColumn));
    if (!partyKey.isEmptyOrNull()) {
        const QString sql =
            kind.vendorParty
                ? QStringLiteral("SELECT VendorNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                 "BillingAddress3, BillingAddress4 FROM Vendor WHERE VendorKey = ?")
                : QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                 "BillingAddress3, BillingAddress4 FROM Customer WHERE CustomerKey = ?");
        if (!readOptionalRow(sql, {partyKey}, document.party))
            return false;
    }
    if (!readCompany(document.company))
        return false;

    const Value number = document.header.value(QLatin1String(kind.numberColumn));
    if (!number.isEmptyOrNull() && !number.toText().isEmpty()) {
        db::Statement lines = m_connection.prepare(detailQuery(kind), db::Connection::StatementUse::Once);
        if (!lines.isValid() || !lines.exec({Value(number.toText())}))
            return failed();
        LayoutRow::Labels labels;
        while (lines.next())
            document.lines.push_back(LayoutRow::fromStatement(lines, labels));
        if (lines.failed())
            return failed();
    }

    LayoutRow paid;
    const Found paidFound = readRow(
        QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(QLatin1String(kind.paidView)),
        {Value(qint64(key))}, paid);
    if (paidFound == Found::Failed)
        return false;
    document.paid = paidFound == Found::Row ? paid.value(QStringLiteral("Paid")) : Value::null();
    return true;
}

}  // namespace tiz::layouts
