#include "platform/grid/recordsetmodel.h"

#include "platform/db/recordset.h"
#include "platform/grid/cellvalue.h"
#include "platform/grid/numberpattern.h"

#include <QFont>

namespace tiz::grid {

RecordsetModel::RecordsetModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordsetModel::~RecordsetModel()
{
    if (m_recordset)
        m_recordset->removeObserver(this);
}

void RecordsetModel::setRecordset(db::Recordset *recordset)
{
    beginResetModel();
    if (m_recordset)
        m_recordset->removeObserver(this);
    m_recordset = recordset;
    if (m_recordset)
        m_recordset->addObserver(this);
    m_columns.clear();
    fitColumnSettings();
    endResetModel();
}

void RecordsetModel::fitColumnSettings()
{
    const int count = m_recordset ? m_recordset->fieldCount() : 0;
    m_columns.resize(count);
}

GridColumn RecordsetModel::columnSettings(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    return m_columns[column];
}

void RecordsetModel::setColumnSettings(int column, const GridColumn &settings)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    m_columns[column] = settings;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (recordRows() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    emit columnSettingsChanged(column);
}

int RecordsetModel::columnOf(const QString &fieldName) const
{
    return m_recordset ? m_recordset->fieldIndex(fieldName) : -1;
}

void RecordsetModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    beginResetModel();
    m_readOnly = readOnly;
    endResetModel();
}

void RecordsetModel::setNewRowLine(bool shown)
{
    if (m_newRowLine == shown)
        return;
    beginResetModel();
    m_newRowLine = shown;
    endResetModel();
}

int RecordsetModel::recordRows() const
{
    return m_recordset ? m_recordset->recordCount() : 0;
}

bool RecordsetModel::isNewRowLine(int row) const
{
    return m_newRowLine && !m_readOnly && m_recordset && m_recordset->isOpen() && row == recordRows();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_recordset)
        return 0;
    const bool extra = m_newRowLine && !m_readOnly && m_recordset->isOpen();
    return recordRows() + (extra ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_recordset)
        return {};
    const int column = index.column();
    const GridColumn &settings = m_columns[column];
    switch (role) {
    case Qt::DisplayRole: {
        if (isNewRowLine(index.row()))
            return QString();
        const Value value = m_recordset->valueAt(index.row(), column);
        if (!settings.numberFormat.isEmpty() && value.isNumber())
            return NumberPattern(settings.numberFormat).format(value.toDouble());
        return CellValue::displayText(value);
    }
    case Qt::EditRole:
        if (isNewRowLine(index.row()))
            return QString();
        return CellValue::displayText(m_recordset->valueAt(index.row(), column));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(settings.alignment);
    default:
        return {};
    }
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = index.column();
    int row = index.row();
    if (isNewRowLine(row)) {
        if (!m_recordset->addNew()) {
            emit editRefused(row, column);
            return false;
        }
        row = m_recordset->currentRow();
    }
    const Value converted = CellValue::fromText(value.toString(), m_recordset->column(column));
    if (!m_recordset->setValueAt(row, column, converted)) {
        emit editRefused(row, column);
        return false;
    }
    return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_recordset)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly && !m_columns[index.column()].locked
        && m_recordset->lockType() != db::LockType::ReadOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const GridColumn &settings = m_columns[section];
        return settings.caption.isEmpty() ? m_recordset->column(section).name : settings.caption;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].alignment);
    return {};
}

// Rowset notifications. The new-row line stays last, so row numbers of
// records are the model's row numbers.
void RecordsetModel::rowAboutToBeInserted(int row)
{
    beginInsertRows(QModelIndex(), row, row);
}

void RecordsetModel::rowInserted(int)
{
    endInsertRows();
}

void RecordsetModel::rowAboutToBeRemoved(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
}

void RecordsetModel::rowRemoved(int)
{
    endRemoveRows();
}

void RecordsetModel::rowChanged(int row)
{
    if (!m_columns.empty())
        emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
}

void RecordsetModel::aboutToReset()
{
    beginResetModel();
}

void RecordsetModel::recordsetDestroyed()
{
    beginResetModel();
    m_recordset = nullptr;
    m_columns.clear();
    endResetModel();
}

void RecordsetModel::reset()
{
    // The same query keeps its column settings; another shape starts afresh.
    if (!m_recordset || m_recordset->fieldCount() != static_cast<int>(m_columns.size())) {
        m_columns.clear();
        fitColumnSettings();
    }
    endResetModel();
}

}  // namespace tiz::grid
