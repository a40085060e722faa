#include "core/windows/gridlayout.h"

#include "core/settings/modini.h"
#include "platform/app/applicationfolder.h"
#include "platform/grid/columnwidths.h"
#include "platform/grid/gridview.h"

#include <QAbstractItemModel>
#include <cmath>

namespace Module1 {

namespace {

QString section(const QString &gridName)
{
    return QStringLiteral("GridColumn") + gridName;
}

QString columnKey(int column)
{
    return QStringLiteral("Column") + QString::number(column);
}

int columnCount(const tiz::grid::GridView &grid)
{
    return grid.model() ? grid.model()->columnCount() : 0;
}

// The stored twips, or `current` when the stored text is not a number.
int storedTwips(const QString &stored, int current)
{
    bool ok = false;
    const double twips = stored.trimmed().toDouble(&ok);
    return (ok && std::isfinite(twips) && twips >= 0 && twips < 1e7) ? int(std::lround(twips)) : current;
}

}  // namespace

QString GridLayoutPath()
{
    return tiz::ApplicationFolder::filePath(QStringLiteral("InventGr.ini"));
}

bool SaveGridLayout(const tiz::grid::GridView &grid, const QString &gridName)
{
    const QString path = GridLayoutPath();
    bool written = true;
    for (int column = 0; column < columnCount(grid); ++column) {
        if (!grid.isColumnHidden(column))
            written &= modINI::PutProfileValue(path, section(gridName), columnKey(column),
                                               QString::number(grid.columnWidthTwips(column)));
    }
    written &= modINI::PutProfileValue(path, section(gridName), QStringLiteral("RowHeight"),
                                       QString::number(grid.rowHeightTwips()));
    return written;
}

void LoadGridLayout(tiz::grid::GridView &grid, const QString &gridName)
{
    const QString path = GridLayoutPath();
    for (int column = 0; column < columnCount(grid); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        const int current = grid.columnWidthTwips(column);
        const QString stored =
            modINI::GetProfileValue(path, section(gridName), columnKey(column), QString::number(current));
        grid.setColumnWidthTwips(column, storedTwips(stored, current));
        // A stored width never cuts the heading or the values now shown.
        tiz::grid::ColumnWidths::widen(grid, column);
    }
    const int currentHeight = grid.rowHeightTwips();
    const QString stored = modINI::GetProfileValue(path, section(gridName), QStringLiteral("RowHeight"),
                                                   QString::number(currentHeight));
    grid.setRowHeightTwips(storedTwips(stored, currentHeight));
}

}  // namespace Module1
