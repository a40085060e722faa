#pragma once

#include <QString>
#include <QStringList>

namespace tiz::sheetimport {

class TargetRows;

// The spreadsheet mode's mapping (mColumnTargets): per sheet column the
// target column it feeds, "Nothing" or empty. No two columns keep one
// target. It is kept per kind, by column position, under the keys
// "Field 0", "Field 1" … of the settings section "UpdateExcel<kind>".
class ColumnMapping
{
public:
    void reset(const QStringList &sheetColumns) { m_sheetColumns = sheetColumns; m_entries = QStringList(sheetColumns.size(), QString()); }
    int size() const { return int(m_entries.size()); }
    const QStringList &entries() const { return m_entries; }
    const QString &entry(int column) const { return m_entries.at(column); }
    const QString &sheetColumn(int column) const { return m_sheetColumns.at(column); }

    // Reads the stored entries, then the kind's defaults when entry 0 is empty.
    void load(const QString &settingsFile, const QString &regim);
    // Writes every entry; false with the reason when the file refuses.
    bool save(const QString &settingsFile, const QString &regim, QString *error) const;
    static QString section(const QString &regim) { return QStringLiteral("UpdateExcel") + regim; }
    static QString key(int column) { return QStringLiteral("Field %1").arg(column); }

    // Gives column `column` the target and clears it from any other column.
    void assign(int column, const QString &target);
    // The column's grid heading: "<sheet column> -> <target>" when the
    // target is a column of the target rows or "Nothing", else the sheet
    // column's name.
    QString heading(int column, const TargetRows &target) const;

private:
    void applyDefaults(const QString &regim);

    QStringList m_sheetColumns;
    QStringList m_entries;
};

// The text-file mode's mapping: the grid's column titles, each a target
// column or "Nothing". A title given to one column is taken from any other
// among the first `columns`, which becomes "Nothing".
void assignTitle(QStringList &titles, int column, const QString &title, int columns);

}  // namespace tiz::sheetimport
