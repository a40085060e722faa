#pragma once

#include "platform/db/recordset.h"
#include "preview/layout/layoutrecords.h"

#include <QHash>
#include <QList>
#include <array>

namespace tiz::preview {

class PrintDataSource;
struct PrintKind;

// The records of one printed record as the database gives them: the header
// and amounts paid that loading opened, the party and company read here,
// the detail rows read when layout asks for them.
class RecordsetLayoutRecords : public LayoutRecords
{
public:
    // `closingDetails`: rows that follow the stored detail rows.
    RecordsetLayoutRecords(const PrintKind &kind, PrintDataSource &data, db::Recordset &header,
                           db::Recordset &payments, QString documentNumber,
                           QList<QHash<QString, Value>> closingDetails = {});

    // Reads the party and company records of the kind; false with the
    // reason when a query failed.
    bool openRelated(QString &error);

    std::optional<Value> value(QChar record, const QString &column) const override;
    bool openDetails(QString &error) override;
    int detailCount() const override;
    std::optional<Value> detailValue(int row, const QString &column) const override;

private:
    int storedDetailCount() const;
    // Column positions by name, looked up once per record.
    int columnOf(const db::Recordset &rows, int slot, const QString &column) const;

    const PrintKind &m_kind;
    PrintDataSource &m_data;
    db::Recordset &m_header;
    db::Recordset &m_payments;
    db::Recordset m_party;
    db::Recordset m_company;
    db::Recordset m_details;
    QString m_documentNumber;
    QList<QHash<QString, Value>> m_closingDetails;
    mutable std::array<QHash<QString, int>, 5> m_columns;
};

}  // namespace tiz::preview
