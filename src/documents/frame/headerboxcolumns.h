#pragma once

#include <QString>
#include <span>

namespace tiz::documents {

// A header text box (txtFields index) and the column of `rs` it shows.
struct HeaderBoxColumn
{
    int index;
    const char *column;
};

// The bound text boxes of the sales editor's header.
std::span<const HeaderBoxColumn> salesHeaderBoxes();
// The column of txtFields(index); empty when the box is not bound.
QString headerBoxColumn(int index);

}  // namespace tiz::documents
