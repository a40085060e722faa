#pragma once

class QWidget;

namespace Module1 {

// Gives the form and each of its controls the main font of the globals: the
// face when one is set, the size when it lies strictly between 7 and 30, and
// for text boxes and grids the colour, bold and italic. A size above 30 is
// reset to 8 for the rest of the run. Controls keep their designed left edge
// and width.
void ApplyMainFont(QWidget *form);

}  // namespace Module1
