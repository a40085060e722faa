/*
 * Keeps one viewer function in a static created on first use; setLabelSheetViewer replaces it, and
 * showLabelSheet calls it or, when it is empty, tells the user the preview isn't available.
 */
#include "templates/labels/labelsheetviewer.h"

#include "platform/ui/dialogs.h"

namespace tiz::templates {

namespace {

LabelSheetViewer &installedLabelSheetViewer()
{
    static LabelSheetViewer viewer;
    return viewer;
}

}  // namespace

void showLabelSheet(const LabelSheetSpec &sheet, QPrinter &printer, QWidget *parent)
{
    const LabelSheetViewer &viewer = installedLabelSheetViewer();
    if (!viewer) {
        ui::msgBox(QStringLiteral("The label sheet preview is not available yet."));
        return;
    }
    viewer(sheet, printer, parent);
}

void setLabelSheetViewer(LabelSheetViewer viewer)
{
    installedLabelSheetViewer() = std::move(viewer);
}

}  // namespace tiz::templates
