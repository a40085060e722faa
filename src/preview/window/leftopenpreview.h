#pragma once

class QWidget;

namespace tiz::preview {

// A preview its opener leaves open while it goes on (the marked documents
// of a list, a statement). Like every preview it holds the input of the
// program's other windows until it closes: a click on the main window
// behind it opens no editor beside it, but brings the preview back.
class LeftOpenPreview
{
public:
    // Shows the loaded `window`, which deletes itself as it closes.
    static void show(QWidget &window);
};

}  // namespace tiz::preview
