/*
 * Loads, edits and stores the spreadsheet mode's mapping of sheet columns to targets, one settings
 * key per column position, and keeps each target on at most one column. The text mode's titles get
 * the same uniqueness from a free function. reset must run before load, since load reads exactly
 * as many keys as there are entries.
 */
#include "exchange/sheetimport/columnmapping.h"

#include "core/settings/modini.h"
#include "exchange/sheetimport/targetrows.h"

namespace tiz::sheetimport {

void ColumnMapping::load(const QString &settingsFile, const QString &regim)
{
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i] = modINI::GetProfileValue(settingsFile, section(regim), key(i), QString());
    // Defaults apply only when entry 0 is empty, so a stored mapping is never overwritten.
    if (!m_entries.isEmpty() && m_entries.front().isEmpty())
        applyDefaults(regim);
}

void ColumnMapping::applyDefaults(const QString &regim)
{
    // Column 0 is set outright, while columns from 1 on become ListPrice only when titled exactly
    // "List Price".
    if (regim == QLatin1String("Product")) {
        m_entries[0] = QStringLiteral("ProductCode");
        for (int i = 1; i < m_sheetColumns.size(); ++i)
            if (m_sheetColumns.at(i) == QLatin1String("List Price"))
                m_entries[i] = QStringLiteral("ListPrice");
    } else if (regim == QLatin1String("Customer")) {
        m_entries[0] = QStringLiteral("CustomNomer");
    } else if (regim == QLatin1String("Vendor")) {
        m_entries[0] = QStringLiteral("VendorNomer");
    }
}

bool ColumnMapping::save(const QString &settingsFile, const QString &regim, QString *error) const
{
    // Stops at the first refusal, so entries before it may already be written.
    for (int i = 0; i < m_entries.size(); ++i)
        if (!modINI::PutProfileValue(settingsFile, section(regim), key(i), m_entries.at(i), error))
            return false;
    return true;
}

void ColumnMapping::assign(int column, const QString &target)
{
    // For example, entries [A, B] with assign(1, A) become ["", A].
    for (int i = 0; i < m_entries.size(); ++i)
        if (i != column && m_entries.at(i) == target)
            m_entries[i].clear();
    m_entries[column] = target;
}

QString ColumnMapping::heading(int column, const TargetRows &target) const
{
    const QString &entry = m_entries.at(column);
    if (target.columnIndex(entry) >= 0 || entry == QLatin1String("Nothing"))
        return m_sheetColumns.at(column) + QStringLiteral(" -> ") + entry;
    return m_sheetColumns.at(column);
}

void assignTitle(QStringList &titles, int column, const QString &title, int columns)
{
    // Only the first `columns` titles are checked, so a duplicate past them stays.
    for (int i = 0; i < columns && i < titles.size(); ++i)
        if (i != column && titles.at(i) == title)
            titles[i] = QStringLiteral("Nothing");
    titles[column] = title;
}

}  // namespace tiz::sheetimport
