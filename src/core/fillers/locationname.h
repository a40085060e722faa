#pragma once

#include <QString>

namespace tiz::core {

// The name a location is shown by. The company's own location (key 1) is
// stored under the internal name "_Company" and carries the company's name
// as Our Company gives it; a user never sees "_Company", and while the
// company has no name its location is called after the window that names it.
class LocationName
{
public:
    static constexpr int kCompanyLocation = 1;

    // The SQL expression of the shown name over the Warehouse row of `table`
    // (the table's name or its alias in the query).
    static QString shownSql(const QString &table = QStringLiteral("Warehouse"));
    // The name the company's location is stored under.
    static QString internalName();
    // What the company's location is called while the company has no name.
    static QString unnamedCompany();
};

}  // namespace tiz::core
