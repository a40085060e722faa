#include "documents/sales/rolelinewatch.h"

#include "core/values/fieldvalues.h"
#include "db/linerole.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"

#include <algorithm>

namespace tiz::documents {

RoleLineWatch::RoleLineWatch(const db::Recordset &lines, grid::RecordsetModel *model, int role, QObject *parent)
    : QObject(parent), m_lines(lines), m_role(role), m_followed(model != nullptr)
{
    if (!model)
        return;
    // Connected before the owner's own answers to the same signals, so that
    // those already see the row as it now stands.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { inserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { removed(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        changed(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { forget(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { forget(); });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { forget(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { forget(); });
    connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { forget(); });
}

int RoleLineWatch::roleColumn() const
{
    return m_lines.isOpen() ? m_lines.fieldIndex(QLatin1String(schema::LineRole::kColumn)) : -1;
}

bool RoleLineWatch::hasRole(int row, int column) const
{
    const tiz::Value role = m_lines.valueAt(row, column);
    // A new line holds no role yet: an ordinary line, told without reading
    // a number out of text.
    if (role.isEmptyOrNull())
        return m_role == schema::LineRole::kOrdinary;
    return Module1::NumOrZero(Module1::FieldNum(role)) == m_role;
}

int RoleLineWatch::firstRow() const
{
    const int column = roleColumn();
    if (column < 0)
        return -1;
    for (int row = 0; row < m_lines.recordCount(); ++row)
        if (hasRole(row, column))
            return row;
    return -1;
}

int RoleLineWatch::row() const
{
    if (m_known)
        return m_row;
    // Reading the rest of the rows may tell of rows appended: they are
    // walked here anyway.
    const int found = firstRow();
    if (!m_followed)
        return found;
    m_row = found;
    m_column = roleColumn();
    m_known = true;
    return m_row;
}

void RoleLineWatch::inserted(int first, int last)
{
    if (!m_known)
        return;
    if (m_column < 0)
        return;
    if (m_row >= first)
        m_row += last - first + 1;
    // The model's last row may be its new-row line, which is no line.
    const int lines = m_lines.recordCount();
    for (int row = first; row <= last && row < lines && (m_row < 0 || row < m_row); ++row)
        if (hasRole(row, m_column)) {
            m_row = row;
            return;
        }
}

void RoleLineWatch::removed(int first, int last)
{
    if (!m_known || m_row < first)
        return;
    if (m_row <= last)
        return forget();
    m_row -= last - first + 1;
}

void RoleLineWatch::changed(int top, int bottom, int left, int right)
{
    if (!m_known || m_column < left || m_column > right)
        return;
    const int lines = m_lines.recordCount();
    for (int row = std::max(top, 0); row <= bottom && row < lines; ++row) {
        const bool has = hasRole(row, m_column);
        if (row == m_row && !has)
            return forget();
        if (has && (m_row < 0 || row < m_row))
            m_row = row;
    }
}

}  // namespace tiz::documents
