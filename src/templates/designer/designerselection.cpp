/*
 * Defines the shared selected-element id, starting with nothing selected.
 */
#include "templates/designer/designerselection.h"

namespace tiz::templates {

int gDesignerSelection = noDesignerSelection;

}  // namespace tiz::templates
