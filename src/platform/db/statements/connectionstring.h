#pragma once

#include <QHash>
#include <QString>

namespace tiz::db {

// The key=value pairs of an OLE DB style connection string. Keys compare
// without regard to case and blanks around keys and values are dropped; a
// value enclosed in apostrophes or quotation marks may hold ';' (a doubled
// enclosing mark stands for one).
class ConnectionString
{
public:
    explicit ConnectionString(const QString &text);

    bool contains(const QString &key) const;
    QString value(const QString &key) const;

private:
    QHash<QString, QString> m_values;  // key in lower case
};

}  // namespace tiz::db
