/*
 * Adapts a db::Recordset to a Qt table model by registering as its observer and turning its
 * insert, remove, append and reset notifications into the matching begin/end model calls. Each
 * such change is bracketed by m_changingRows, so cursor moves reported meanwhile raise no
 * currentRowChanged. Column settings follow folded field names across reshapes, while per-row
 * locks and buttons sit in a row-keyed map that shifts with inserts and removals. Edits enter
 * through setData, which may first add a row for the new-row line, then convert the text and write
 * it into the rowset.
 */
#include "platform/grid/recordsetmodel.h"

#include "platform/db/recordset.h"
#include "platform/grid/cellvalue.h"
#include "platform/grid/numberpattern.h"
#include "platform/text/decimalrounding.h"

namespace tiz::grid {

RecordsetModel::RecordsetModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordsetModel::~RecordsetModel()
{
    if (m_recordset)
        m_recordset->removeObserver(this);
}

void RecordsetModel::setRecordset(db::Recordset *recordset)
{
    // Set before the reset so that cursorMoved stays silent during the swap; the single
    // currentRowChanged comes at the end.
    m_changingRows = true;
    beginResetModel();
    // Detaches from the old rowset first so its notifications no longer reach this model.
    if (m_recordset)
        m_recordset->removeObserver(this);
    m_recordset = recordset;
    if (m_recordset)
        m_recordset->addObserver(this);
    m_columns.clear();
    m_columnFields.clear();
    m_rowOverrides.clear();
    // m_columns was just cleared, so every column of the new rowset starts with default settings;
    // only reset() carries settings over.
    fitColumnSettings();
    endResetModel();
    m_changingRows = false;
    emit currentRowChanged(currentRow());
}

void RecordsetModel::fitColumnSettings()
{
    // Each field takes the settings of the first column of the same name
    // that the former shape had.
    std::vector<GridColumn> former = std::move(m_columns);
    // Example: former fields [id, name], new fields [name, id, qty]: name takes former[1], id
    // takes former[0], qty gets defaults.
    std::vector<QString> formerFields = std::move(m_columnFields);
    const int count = m_recordset ? m_recordset->fieldCount() : 0;
    m_columns.assign(count, GridColumn());
    m_columnFields.resize(count);
    for (int column = 0; column < count; ++column) {
        // Lower-cased so the match ignores case.
        const QString field = m_recordset->column(column).name.toLower();
        m_columnFields[column] = field;
        for (size_t old = 0; old < formerFields.size(); ++old) {
            if (formerFields[old] == field) {
                m_columns[column] = former[old];
                // A second new column of the same name finds this slot cleared and starts with
                // defaults.
                formerFields[old].clear();  // taken
                break;
            }
        }
    }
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
    const GridColumn before = m_columns[column];
    m_columns[column] = settings;
    emit headerDataChanged(Qt::Horizontal, column, column);
    // Every cell of the column is refreshed, since caption, number format, alignment and lock can
    // all change what the cells show or allow.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    // Only a new width or visibility goes to the view, so that locking a
    // column keeps the width the user or the stored layout gave it.
    if (before.widthTwips != settings.widthTwips || before.hidden != settings.hidden)
        emit columnSettingsChanged(column);
}

void RecordsetModel::setColumnSettings(const std::vector<GridColumn> &columns)
{
    // Entries past the model's column count are ignored; columns past the vector's size keep their
    // settings.
    const int count = std::min(static_cast<int>(columns.size()), static_cast<int>(m_columns.size()));
    if (count == 0)
        return;
    std::vector<int> moved;
    for (int column = 0; column < count; ++column) {
        const GridColumn &settings = columns[size_t(column)];
        GridColumn &kept = m_columns[size_t(column)];
        // Compared before the overwrite, so only columns with a new width or visibility are
        // reported to the view.
        if (kept.widthTwips != settings.widthTwips || kept.hidden != settings.hidden)
            moved.push_back(column);
        kept = settings;
    }
    // One header and one data notification cover the whole range; only the per-column signals
    // repeat.
    emit headerDataChanged(Qt::Horizontal, 0, count - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, count - 1));
    for (const int column : moved)
        emit columnSettingsChanged(column);
}

int RecordsetModel::columnOf(const QString &fieldName) const
{
    return m_recordset ? m_recordset->fieldIndex(fieldName) : -1;
}

RecordsetModel::RowOverrides &RecordsetModel::overridesOf(int row)
{
    // operator[] creates an empty entry the first time a row is touched.
    return m_rowOverrides[row];
}

void RecordsetModel::overridesChanged(int row)
{
    // Rows outside the model and a model with zero columns give no notification, since no valid
    // index range exists then.
    if (row >= 0 && row < rowCount() && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordsetModel::setRowLocked(int row, bool locked)
{
    if (row < 0 || row >= rowCount())
        return;
    overridesOf(row).locked = locked;
    overridesChanged(row);
}

void RecordsetModel::setCellLocked(int row, int column, bool locked)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (locked)
        overridesOf(row).lockedColumns.insert(column);
    else
        overridesOf(row).lockedColumns.remove(column);
    overridesChanged(row);
}

void RecordsetModel::setCellButton(int row, int column, bool shown)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    overridesOf(row).buttons.insert(column, shown);
    overridesChanged(row);
}

void RecordsetModel::clearCellOverrides(int row)
{
    // Only a row that really had overrides is refreshed.
    if (m_rowOverrides.erase(row) > 0)
        overridesChanged(row);
}

bool RecordsetModel::hasButton(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return false;
    const auto found = m_rowOverrides.find(row);
    // A cell's own button setting wins over the column's, including one that hides the button.
    if (found != m_rowOverrides.end() && found->second.buttons.contains(column))
        return found->second.buttons.value(column);
    return m_columns[column].button;
}

bool RecordsetModel::isCellLocked(int row, int column) const
{
    // A locked column locks every row; otherwise a row lock or a lock on this single cell applies.
    if (m_columns[column].locked)
        return true;
    const auto found = m_rowOverrides.find(row);
    return found != m_rowOverrides.end()
        && (found->second.locked || found->second.lockedColumns.contains(column));
}

void RecordsetModel::shiftOverrides(int from, int by)
{
    // A new map is built because changing keys in place would collide with entries not yet moved.
    std::map<int, RowOverrides> shifted;
    for (auto &[row, overrides] : m_rowOverrides) {
        if (by < 0 && row == from)
            continue;  // the removed row's
        // Insert at 3 (by 1): entries 3 and 4 become 4 and 5. Remove 3 (by -1): entry 3 is
        // dropped, and 4 and 5 become 3 and 4, because the threshold is from + 1.
        const int to = row >= from + (by < 0 ? 1 : 0) ? row + by : row;
        shifted.emplace(to, std::move(overrides));
    }
    m_rowOverrides = std::move(shifted);
}

void RecordsetModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    // A reset because row count (the new-row line) and editability both change; the new current
    // row is reported after.
    beginResetModel();
    m_readOnly = readOnly;
    endResetModel();
    emit currentRowChanged(currentRow());
}

void RecordsetModel::setNewRowLine(bool shown)
{
    if (m_newRowLine == shown)
        return;
    beginResetModel();
    m_newRowLine = shown;
    endResetModel();
    emit currentRowChanged(currentRow());
}

// The rows read so far: a rowset read in pages grows as the rest comes in.
int RecordsetModel::recordRows() const
{
    return m_recordset ? m_recordset->rowsRead() : 0;
}

bool RecordsetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_recordset && m_recordset->hasUnreadRows();
}

// The rows are read on the next pass of the event loop, so that they come as
// rows inserted apart from whatever change the view is handling when it asks.
void RecordsetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Queued so the read happens on a later pass of the event loop; the lambda checks again
    // because the rowset may have been replaced or read to its end by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_recordset && m_recordset->hasUnreadRows())
                m_recordset->readMore(kRowsFetched);
        },
        Qt::QueuedConnection);
}

bool RecordsetModel::isNewRowLine(int row) const
{
    // The new-row line is one past the last record read, and only while editable and open.
    return m_newRowLine && !m_readOnly && m_recordset && m_recordset->isOpen() && row == recordRows();
}

int RecordsetModel::currentRow() const
{
    if (!m_recordset)
        return -1;
    const int row = m_recordset->currentRow();
    if (row >= 0)
        return row;
    // A cursor past the end maps to the new-row line when that line is shown; otherwise (before
    // the start, or no line) -1.
    if (m_recordset->isEOF() && isNewRowLine(recordRows()))
        return recordRows();
    return -1;
}

bool RecordsetModel::setCurrentRow(int row)
{
    if (!m_recordset)
        return false;
    // Asking for the row already current succeeds without touching the rowset.
    if (row == currentRow())
        return true;
    if (row >= 0 && row < recordRows())
        return m_recordset->setCurrentRow(row);
    if (!isNewRowLine(row))
        return false;
    if (recordRows() == 0)
        return true;  // an empty rowset is past its end already
    // moveLast then moveNext leaves the cursor past the end, which currentRow() reports as the
    // new-row line.
    if (!m_recordset->moveLast())
        return false;
    m_recordset->moveNext();
    return true;
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_recordset)
        return 0;
    // Same conditions as isNewRowLine without the row test.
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
        // The pattern applies only to numeric values; text and other values use the plain display
        // text.
        if (!settings.numberFormat.isEmpty() && value.isNumber())
            return NumberPattern(settings.numberFormat).format(value.toDouble());
        return CellValue::displayText(value);
    }
    // The editor gets the unformatted text, so editing a "#0.00" cell does not start from rounded
    // digits.
    case Qt::EditRole:
        if (isNewRowLine(index.row()))
            return QString();
        return CellValue::displayText(m_recordset->valueAt(index.row(), column));
    case Qt::AccessibleTextRole:
        // A screen reader announces the cell with its column's heading.
        return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ")
            + data(index, Qt::DisplayRole).toString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(settings.alignment);
    case ButtonRole:
        return hasButton(index.row(), column);
    default:
        return {};
    }
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only edit-role writes to cells that flags() marks editable are taken.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = index.column();
    int row = index.row();
    const QString text = value.toString();
    const bool newLine = isNewRowLine(row);
    // An editor left as it was opened is no edit: the row stays as read.
    if (!newLine && text == data(index, Qt::EditRole).toString())
        return true;
    // An empty editor on the new-row line adds no row.
    if (newLine && text.isEmpty())
        return true;
    bool cancel = false;
    emit cellAboutToBeCommitted(row, column, text, &cancel);
    if (cancel)
        return false;
    if (newLine) {
        // addNew puts the cursor on the added row, so the row is read back from the rowset rather
        // than kept as the line's index.
        if (!m_recordset->addNew()) {
            emit editRefused(row, column);
            return false;
        }
        row = m_recordset->currentRow();
    }
    Value converted = CellValue::fromText(text, m_recordset->column(column));
    const int typedDecimals = columnSettings(column).typedDecimals;
    // A negative typedDecimals leaves typed numbers as converted; otherwise they are rounded to
    // that many places before the write.
    if (typedDecimals >= 0 && converted.isNumber())
        converted = Value(text::roundedOnDecimalValue(converted.toDouble(), typedDecimals));
    if (!m_recordset->setValueAt(row, column, converted)) {
        emit editRefused(row, column);
        return false;
    }
    emit cellCommitted(row, column);
    return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_recordset)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editable only when the model is writable, neither the cell nor its row or column is locked,
    // and the rowset's lock type allows writes.
    if (!m_readOnly && !isCellLocked(index.row(), index.column())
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
        // An empty caption falls back to the field name.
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
    m_changingRows = true;
    // m_changingRows stays set until rowInserted ends the insertion.
    beginInsertRows(QModelIndex(), row, row);
}

void RecordsetModel::rowInserted(int row)
{
    // Overrides are shifted before endInsertRows, so views querying data afterwards find them on
    // their new rows.
    shiftOverrides(row, 1);
    endInsertRows();
    m_changingRows = false;
}

void RecordsetModel::rowsAboutToBeAppended(int first, int last)
{
    m_changingRows = true;
    beginInsertRows(QModelIndex(), first, last);
}

void RecordsetModel::rowsAppended(int, int)
{
    endInsertRows();
    m_changingRows = false;
}

void RecordsetModel::rowAboutToBeRemoved(int row)
{
    m_changingRows = true;
    beginRemoveRows(QModelIndex(), row, row);
}

void RecordsetModel::rowRemoved(int row)
{
    shiftOverrides(row, -1);
    endRemoveRows();
    m_changingRows = false;
}

void RecordsetModel::rowChanged(int row)
{
    if (!m_columns.empty())
        emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
}

// Begins a reset that reset() ends once the rowset has been read again.
void RecordsetModel::aboutToReset()
{
    m_changingRows = true;
    beginResetModel();
}

void RecordsetModel::recordsetDestroyed()
{
    m_changingRows = true;
    beginResetModel();
    // No removeObserver here, because the rowset is already being destroyed.
    m_recordset = nullptr;
    m_columns.clear();
    m_columnFields.clear();
    m_rowOverrides.clear();
    endResetModel();
    m_changingRows = false;
}

void RecordsetModel::reset()
{
    // Overrides are dropped because the rows are read again; column settings are kept by field
    // name.
    m_rowOverrides.clear();
    fitColumnSettings();
    endResetModel();
    m_changingRows = false;
    emit currentRowChanged(currentRow());
}

void RecordsetModel::cursorMoved(int)
{
    // Cursor moves during row changes are silent; setRecordset, setReadOnly, setNewRowLine and
    // reset report the current row themselves afterward.
    if (!m_changingRows)
        emit currentRowChanged(currentRow());
}

}  // namespace tiz::grid
