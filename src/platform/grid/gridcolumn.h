#pragma once

#include <QString>
#include <Qt>

namespace tiz::grid {

// How a grid shows one column of its rowset. Widths are in twips; 0 keeps
// the view's default width.
struct GridColumn
{
    QString caption;       // empty: the field name
    int widthTwips = 0;
    bool hidden = false;
    bool locked = false;   // not editable in the grid
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString numberFormat;  // e.g. "###,##0.00", "#0.####"; empty: the value's own text
    bool button = false;   // shows a drop-down button (the form fills the list)
    // A number typed into the column is taken at these places, half away
    // from zero on its decimal value (an amount of money); -1: as typed.
    int typedDecimals = -1;
};

}  // namespace tiz::grid
