#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::sheetimport {

// The rows of the target table an import may change (ImportTargetRows):
// the importable columns of every row, found by the key field without
// regard to letter case, as the databases compare text. A run stages its
// changes in an ImportChanges and the rows take them only once they are
// stored.
class TargetRows
{
public:
    // Reads `select` ("SELECT <columns> FROM <table>") with the table's own
    // key in front; false with the reason in *error.
    bool open(db::Connection &connection, const QString &select, const QString &table,
              const QString &rowKey, const QString &keyField, QString *error);
    bool isOpen() const { return m_open; }
    // Reads the rows again when rows were added since they were read (their
    // own keys are known only then).
    bool reopenIfStale(db::Connection &connection, QString *error);

    const QString &table() const { return m_table; }
    const QString &rowKey() const { return m_rowKey; }
    const QString &keyField() const { return m_keyField; }
    // The importable columns (the table's key not among them).
    int columnCount() const { return int(m_columns.size()); }
    const db::ColumnInfo &column(int index) const { return m_columns[std::size_t(index)]; }
    QStringList columnNames() const;
    // -1 when the name is no column (compared as written, blanks trimmed).
    int columnIndex(const QString &name) const;
    int keyColumn() const { return m_keyColumn; }

    int rowCount() const { return int(m_rows.size()); }
    const std::vector<Value> &row(int index) const { return m_rows[std::size_t(index)].values; }
    const Value &rowKeyOf(int index) const { return m_rows[std::size_t(index)].key; }
    // The first row whose key field is `key`; -1 when none.
    int findKey(const QString &key) const;
    static QString keyForm(const QString &key) { return key.toLower(); }

    // After a run is stored: rows changed in place; rows added are read
    // with their own keys by the next reopenIfStale().
    void replaceRow(int index, std::vector<Value> values);
    void markStale() { m_stale = true; }

private:
    struct Row
    {
        Value key;
        std::vector<Value> values;
    };
    void indexRow(int index);

    bool m_open = false;
    bool m_stale = false;
    QString m_select;
    QString m_table, m_rowKey, m_keyField;
    std::vector<db::ColumnInfo> m_columns;
    int m_keyColumn = -1;
    std::vector<Row> m_rows;
    QHash<QString, int> m_byKey;
};

}  // namespace tiz::sheetimport
