/*
 * Reads one customer or vendor by key and turns the row into the three label texts. The code is
 * the party's number; the description is five CR LF joined lines, the company name followed by
 * four billing address lines; the price line carries the first phone. A failed query and a missing
 * row both return nothing, and only the failure writes *error.
 */
#include "lists/masterdata/partylabeltexts.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::lists {

std::optional<LabelTexts> PartyLabelTexts(db::Connection &connection, const QString &regim, std::int32_t key,
                                          QString *error)
{
    const bool vendor = regim == QLatin1String("Vendor");
    // Any regim other than "Vendor" reads the Customer table.
    const QString sql = vendor ? QStringLiteral(
                                     "SELECT VendorNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                     "BillingAddress3, BillingAddress4, Phone1 FROM Vendor WHERE VendorKey = ?")
                               : QStringLiteral(
                                     "SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                     "BillingAddress3, BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = ?");
    db::Statement statement = connection.prepare(sql, db::Connection::StatementUse::Once);
    // A failed prepare or execute reports the connection's own errors when there are any, and
    // otherwise a general message.
    if (!statement.isValid() || !statement.exec({Value(qint64(key))}) || statement.failed()) {
        if (error)
            *error = connection.errors().isEmpty() ? QStringLiteral("The party could not be read.")
                                                   : errorDescriptions(connection.errors());
        return std::nullopt;
    }
    // No row for the key returns nothing and leaves *error untouched, unless the read itself
    // failed. The label command then shows no message.
    if (!statement.next()) {
        if (statement.failed() && error)
            *error = QStringLiteral("The party could not be read.");
        return std::nullopt;
    }
    auto text = [&](int column) {
        const Value value = statement.value(column);
        return value.isEmptyOrNull() ? QString() : value.toText();
    };
    QStringList lines;
    // Fields 1 to 5 (CompanyName, then the four address lines) always give five lines. Null fields
    // stay as empty lines, so a party with two address lines ends with two blank ones.
    for (int column = 1; column <= 5; ++column)
        lines << text(column);
    return LabelTexts{text(0), lines.join(QStringLiteral("\r\n")), text(6)};
}

}  // namespace tiz::lists
