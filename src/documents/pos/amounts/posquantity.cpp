/*
 * Quantity limits for one receipt line: kept defers to the stored InvoiceDetail Quantity column's
 * rule, fits checks against kMost, and two messages word a refusal.
 */
#include "documents/pos/amounts/posquantity.h"

#include "db/storednumber.h"

#include <cmath>

namespace tiz::documents {

double PosQuantity::kept(double quantity)
{
    return schema::StoredNumber::kept(QStringLiteral("InvoiceDetail"), QStringLiteral("Quantity"), quantity);
}

bool PosQuantity::fits(double quantity)
{
    // NaN and infinities fail; a negative (return) quantity passes down to -kMost.
    return std::isfinite(quantity) && std::abs(quantity) <= kMost;
}

QString PosQuantity::refusal(const QString &typed)
{
    return QStringLiteral("The quantity %1 is too large: a receipt line takes at most 999,999,999. "
                          "Was a bar code read into the Quantity box?")
        .arg(typed.trimmed());
}

QString PosQuantity::lineRefusal(double entered)
{
    // With 'g' and 15 digits, 1000000000.0 prints as 1000000000.
    return QStringLiteral("The quantity %1 is not added: its receipt line would pass 999,999,999, "
                          "the most a receipt line takes.")
        .arg(QString::number(entered, 'g', 15));
}

} // namespace tiz::documents
