#include "preview/window/leftopenpreview.h"

#include <QWidget>

namespace tiz::preview {

void LeftOpenPreview::show(QWidget &window)
{
    window.setAttribute(Qt::WA_DeleteOnClose);
    // Held as a preview run modally holds them, without waiting for it here.
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

}  // namespace tiz::preview
