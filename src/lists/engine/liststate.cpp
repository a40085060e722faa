/*
 * Reads and writes one list's sort keys in its settings section through modINI. orderBy() joins
 * SortString and SortOrder into the "field Desc" form that ListQuery::sortField() takes apart
 * again.
 */
#include "lists/engine/liststate.h"

#include "core/settings/modini.h"

namespace tiz::lists {

ListState::ListState(QString settingsPath, QString section)
    : m_path(std::move(settingsPath))
    , m_section(std::move(section))
{
}

QString ListState::value(const char *key, const QString &fallback) const
{
    return modINI::GetProfileValue(m_path, m_section, QString::fromLatin1(key), fallback);
}

bool ListState::put(const char *key, const QString &text, QString *error)
{
    return modINI::PutProfileValue(m_path, m_section, QString::fromLatin1(key), text, error);
}

int ListState::sortKey() const
{
    // A missing or non-numeric SortKey reads as column 0.
    return value("SortKey", QStringLiteral("0")).trimmed().toInt();
}

bool ListState::descending() const
{
    // Only the exact text "Asc" is ascending. A missing key defaults to it, and the "Des" that
    // setDescending() writes counts as descending.
    return value("SortOrder", QStringLiteral("Asc")) != QLatin1String("Asc");
}

QString ListState::sortString() const
{
    return value("SortString", QString());
}

QString ListState::orderBy() const
{
    const QString field = sortString();
    if (field.isEmpty())
        return {};
    return descending() ? field + QStringLiteral(" Desc") : field;
}

bool ListState::headClick(int column, const QString &fieldName, QString *error)
{
    // One write for both keys: each write of the file waits for the disk.
    const ini::ProfileEntry sortString { QStringLiteral("SortString"), fieldName };
    // A new column keeps the stored SortOrder, while a click on the same column flips it. For
    // example, with SortKey 3 and "Asc" stored, a click on column 3 stores "Desc".
    if (column != sortKey())
        return modINI::PutProfileValues(
            m_path, m_section, { { QStringLiteral("SortKey"), QString::number(column) }, sortString }, error);
    return modINI::PutProfileValues(m_path, m_section,
        { sortString, { QStringLiteral("SortOrder"), descending() ? QStringLiteral("Asc") : QStringLiteral("Desc") } },
        error);
}

bool ListState::setDescending(bool descending, QString *error)
{
    return put("SortOrder", descending ? QStringLiteral("Des") : QStringLiteral("Asc"), error);
}

} // namespace tiz::lists
