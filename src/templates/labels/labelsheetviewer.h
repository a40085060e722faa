#pragma once

#include "templates/labels/labelsheetspec.h"

#include <functional>

class QPrinter;
class QWidget;

namespace tiz::templates {

// How the label wizard shows its sheet: the preview installs a viewer that
// shows it modally and prints it on `printer`.
using LabelSheetViewer = std::function<void(const LabelSheetSpec &sheet, QPrinter &printer, QWidget *parent)>;

// Shows the sheet through the installed viewer; says so when there is none.
void showLabelSheet(const LabelSheetSpec &sheet, QPrinter &printer, QWidget *parent);
// Installs the viewer; an empty function removes it.
void setLabelSheetViewer(LabelSheetViewer viewer);

}  // namespace tiz::templates
