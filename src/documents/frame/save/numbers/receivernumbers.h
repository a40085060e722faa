#pragma once

#include "documents/frame/save/numbers/documentnumbers.h"

#include <QString>

namespace tiz::documents {

// Item receipts, inventory adjustments, work orders and transfers all keep
// their headers in Receiver. A receipt's or an adjustment's number is unique
// over every row of the table, whatever its kind.
inline NumberedTable receiverNumberedTable(bool recordsLastNum)
{
    return { "Receiver", "ReceiverKey", "ReceiverNomer", recordsLastNum ? "ReceiverNomer" : nullptr };
}

// Work-order and transfer rows carry the numbers "m" and "t": a receipt or an
// adjustment taking one of them would be read as one of those.
inline bool isReservedReceiverNumber(const QString &number)
{
    const QString trimmed = number.trimmed();
    return trimmed.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0;
}

}  // namespace tiz::documents
