#pragma once

#include "templates/catalogue/templatefieldcatalogue.h"

#include <QString>

namespace tiz::modFunctions {

// The field catalogue of a template kind ("Invoice", "Invoicem", "POrder",
// "CustomerLabel" ...), matched exactly, letter case included; a kind the
// catalogue does not know gets four empty bands.
templates::TemplateFieldCatalogue LoadTemplateFields(const QString &kind);

}  // namespace tiz::modFunctions
