#pragma once

#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tiz::db {
class Recordset;
}

namespace tiz::preview {

// The row a register sale's receipt prints after its lines where the till
// took a total under what the prices make (prices that hold the tax, of
// which no net amount makes them to the cent): the sale stores its net
// lines, tax and total, and what the till took under the prices
// (Invoice.TillRounding), so that every print of it, the receipt and any
// later one, template or fixed layout, says it alike. Its amount stays out
// of the amounts' column, which adds up to the stored subtotal.
class TillRoundingRow
{
public:
    static inline const QString kColumn = QStringLiteral("TillRounding");

    // The row, by the detail columns templates name, of a header's stored
    // rounding and total; none where it holds no rounding.
    static QList<QHash<QString, Value>> of(const Value &rounding, const Value &total);
    // The same of a header row (none where it has no such column).
    static QList<QHash<QString, Value>> of(const db::Recordset &header);
};

} // namespace tiz::preview
