#pragma once

#include <QString>

// The company's own location (key 1) is stored under the internal name
// "_Company" and carries the company's name as Our Company gives it; a user
// never sees "_Company", and while the company has no name its location is
// called after the window that names it. The macros give the rule as string
// literals for the statements put together at compile time (the lists'
// and editors' fixed queries); LocationName gives the same text at run time.
#define TIZ_LOCATION_INTERNAL_NAME "_Company"
#define TIZ_LOCATION_UNNAMED_COMPANY "Our Company"
// The shown name over the Warehouse row `table` (a literal: the table's name
// or its alias in the query).
#define TIZ_LOCATION_SHOWN_SQL(table)                                                                          \
    "CASE WHEN " table ".PKey = 1 AND " table ".WarehouseName IS NOT NULL AND " table ".WarehouseName <> ''"  \
    " THEN " table ".WarehouseName WHEN " table ".FullName = '" TIZ_LOCATION_INTERNAL_NAME "'"                 \
    " THEN '" TIZ_LOCATION_UNNAMED_COMPANY "' ELSE " table ".FullName END"

namespace tiz {

// The name a location is shown by.
class LocationName
{
public:
    static constexpr int kCompanyLocation = 1;

    // The SQL expression of the shown name over the Warehouse row of `table`
    // (the table's name or its alias in the query); Null where no row is
    // joined: a line with no location (0 or Null) stands at none, as the
    // stock per location counts it.
    static QString shownSql(const QString &table = QStringLiteral("Warehouse"));
    // The name the company's location is stored under.
    static QString internalName();
    // What the company's location is called while the company has no name.
    static QString unnamedCompany();
};

}  // namespace tiz
