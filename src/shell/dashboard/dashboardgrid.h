#pragma once

#include "platform/db/value.h"
#include "platform/grid/gridcolumn.h"

#include <QList>
#include <QString>

namespace tiz::shell {

// One of the dashboard's four grids: its heading, its query (with bound
// values) and its columns, and the editor a double-click opens on its row.
struct DashboardGrid
{
    const char *grid; // DataGrid1 ...
    const char *label; // Label6 ...
    const char *heading;
    QString sql;
    QList<tiz::Value> values;
    QList<tiz::grid::GridColumn> columns;
    const char *editor; // opened by a double-click on a row
    const char *regim;
    const char *missing; // what is "not available yet" without the editor
};

// The four grids: items to reorder, bills to pay, unclosed sales orders,
// unpaid invoices. The amount format of the last one is read when asked.
QList<DashboardGrid> dashboardGrids();

} // namespace tiz::shell
