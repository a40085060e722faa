/*
 * Builds the designer dialog on the connection, applies the request before loading it, and returns
 * the result of its modal showing.
 */
#include "templates/designer/opentemplatedesigner.h"

#include "templates/designer/frmnewproperties.h"

namespace tiz::templates {

std::int32_t openTemplateDesigner(db::Connection &connection, const TemplateDesignerRequest &request, QWidget *owner)
{
    frmNewProperties designer(connection, owner);
    designer.apply(request);
    designer.load();
    return designer.showModal();
}

}  // namespace tiz::templates
