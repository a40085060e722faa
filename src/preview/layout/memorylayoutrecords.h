#pragma once

#include "preview/layout/layoutrecords.h"

#include <QHash>
#include <QList>

namespace tiz::preview {

// Records held in memory: for pages whose data does not come from the
// database, and for exercising layout without one.
class MemoryLayoutRecords : public LayoutRecords
{
public:
    using Row = QHash<QString, Value>;

    void setRecord(QChar record, const Row &row) { m_records.insert(record, row); }
    void addDetail(const Row &row) { m_details.append(row); }
    // The detail rows cannot be read, for this reason.
    void failDetails(const QString &reason) { m_detailError = reason; }

    std::optional<Value> value(QChar record, const QString &column) const override;
    bool openDetails(QString &error) override;
    int detailCount() const override { return int(m_details.size()); }
    std::optional<Value> detailValue(int row, const QString &column) const override;

private:
    QHash<QChar, Row> m_records;
    QList<Row> m_details;
    QString m_detailError;
};

}  // namespace tiz::preview
