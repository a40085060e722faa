#pragma once

#include "templates/designer/templatedesignerrequest.h"

#include <cstdint>

class QWidget;

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

// Opens the print-template designer modally for the request and returns
// the template key the designer ends with.
std::int32_t openTemplateDesigner(db::Connection &connection, const TemplateDesignerRequest &request,
                                  QWidget *owner = nullptr);

}  // namespace tiz::templates
