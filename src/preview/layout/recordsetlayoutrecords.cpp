#include "preview/layout/recordsetlayoutrecords.h"

#include "preview/loading/printdatasource.h"
#include "preview/loading/printkind.h"
#include "templates/utilities/fieldindex.h"

namespace tiz::preview {

namespace {

enum Slot { Header, Company, Party, Payments, Details };

}  // namespace

RecordsetLayoutRecords::RecordsetLayoutRecords(const PrintKind &kind, PrintDataSource &data,
                                               db::Recordset &header, db::Recordset &payments,
                                               QString documentNumber,
                                               QList<QHash<QString, Value>> closingDetails)
    : m_kind(kind),
      m_data(data),
      m_header(header),
      m_payments(payments),
      m_documentNumber(std::move(documentNumber)),
      m_closingDetails(std::move(closingDetails))
{
}

bool RecordsetLayoutRecords::openRelated(QString &error)
{
    if (!m_data.openParty(m_kind, m_header, m_party) || !m_data.openCompany(m_kind, m_company)) {
        error = m_data.error();
        return false;
    }
    return true;
}

int RecordsetLayoutRecords::columnOf(const db::Recordset &rows, int slot, const QString &column) const
{
    auto &known = m_columns[std::size_t(slot)];
    const auto found = known.constFind(column);
    if (found != known.constEnd())
        return *found;
    const int index = modFunctions::FieldIndex(&rows, column);
    known.insert(column, index);
    return index;
}

std::optional<Value> RecordsetLayoutRecords::value(QChar record, const QString &column) const
{
    const db::Recordset *rows = nullptr;
    int slot = Header;
    switch (record.unicode()) {
    case 'a': rows = &m_header; slot = Header; break;
    case 'b': rows = &m_company; slot = Company; break;
    case 'c': rows = &m_party; slot = Party; break;
    case 'p': rows = &m_payments; slot = Payments; break;
    default: return std::nullopt;
    }
    if (!rows->isOpen() || rows->recordCount() == 0 || rows->currentRow() < 0)
        return std::nullopt;
    const int index = columnOf(*rows, slot, column);
    if (index < 0)
        return std::nullopt;
    return rows->value(index);
}

bool RecordsetLayoutRecords::openDetails(QString &error)
{
    m_columns[Details].clear();
    if (!m_data.openDetails(m_kind, m_documentNumber, m_details)) {
        error = m_data.error();
        return false;
    }
    return true;
}

int RecordsetLayoutRecords::storedDetailCount() const
{
    return m_details.isOpen() ? m_details.recordCount() : 0;
}

int RecordsetLayoutRecords::detailCount() const
{
    return storedDetailCount() + int(m_closingDetails.size());
}

std::optional<Value> RecordsetLayoutRecords::detailValue(int row, const QString &column) const
{
    if (row < 0 || row >= detailCount())
        return std::nullopt;
    if (row >= storedDetailCount()) {
        const QHash<QString, Value> &closing = m_closingDetails[row - storedDetailCount()];
        const auto found = closing.constFind(column.trimmed());
        if (found == closing.constEnd())
            return std::nullopt;
        return *found;
    }
    const int index = columnOf(m_details, Details, column);
    if (index < 0)
        return std::nullopt;
    return m_details.valueAt(row, index);
}

}  // namespace tiz::preview
