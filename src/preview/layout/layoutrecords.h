#pragma once

#include "platform/db/value.h"

#include <QChar>
#include <QString>
#include <optional>

namespace tiz::preview {

// The records a template's field codes read while one record is laid out:
// the header (a), the company (b), the party (c), the amounts paid (p) and
// the detail rows (d). Columns are matched by their trimmed names, letter
// case included, as templates name them.
class LayoutRecords
{
public:
    virtual ~LayoutRecords() = default;

    // The column's value in record a, b, c or p; nothing when that record is
    // not read for the kind, has no row or has no such column.
    virtual std::optional<Value> value(QChar record, const QString &column) const = 0;

    // Reads the detail rows; false with the reason when they cannot be read.
    virtual bool openDetails(QString &error) = 0;
    virtual int detailCount() const = 0;
    virtual std::optional<Value> detailValue(int row, const QString &column) const = 0;
};

}  // namespace tiz::preview
