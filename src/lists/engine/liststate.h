#pragma once

#include <QString>

namespace tiz::lists {

// The sort of one list as its section of Pradmoor.ini keeps it: SortKey (the
// column number last clicked), SortOrder ("Asc"; anything else is
// descending) and SortString (the field name).
class ListState
{
public:
    ListState(QString settingsPath, QString section);

    int sortKey() const;
    bool descending() const;
    QString sortString() const;
    // The field to order by with " Desc" for descending; empty for none.
    QString orderBy() const;

    // A header click: another column sorts by it in the current direction,
    // the same column turns the direction round. False when it could not
    // be stored; *error says why.
    bool headClick(int column, const QString &fieldName, QString *error = nullptr);
    // The main window's "Sorting" entry: checked is descending.
    bool setDescending(bool descending, QString *error = nullptr);

private:
    QString value(const char *key, const QString &fallback) const;
    bool put(const char *key, const QString &value, QString *error);

    QString m_path;
    QString m_section;
};

} // namespace tiz::lists
