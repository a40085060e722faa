#pragma once

#include "preview/layout/layoutrecords.h"

#include <QHash>
#include <QList>
#include <array>

namespace tiz::db {
class Recordset;
}

namespace tiz::preview {

struct PrintRecordRows;

// The records of one printed record as the database gave them, all read
// before its layout (see PrintRecordReader): the detail rows are at hand
// when layout asks for them.
class RecordsetLayoutRecords : public LayoutRecords
{
public:
    // `closingDetails`: rows that follow the stored detail rows.
    explicit RecordsetLayoutRecords(const PrintRecordRows &rows, QList<QHash<QString, Value>> closingDetails = {});

    std::optional<Value> value(QChar record, const QString &column) const override;
    bool openDetails(QString &error) override;
    int detailCount() const override;
    std::optional<Value> detailValue(int row, const QString &column) const override;

private:
    int storedDetailCount() const;
    // Column positions by name, looked up once per record.
    int columnOf(const db::Recordset &rows, int slot, const QString &column) const;

    const PrintRecordRows &m_rows;
    QList<QHash<QString, Value>> m_closingDetails;
    mutable std::array<QHash<QString, int>, 5> m_columns;
};

}  // namespace tiz::preview
