#pragma once

#include "templates/catalogue/templatefieldcatalogue.h"
#include "templates/text/templateelement.h"

namespace tiz::templates {

// What a new element of each kind holds before it is placed and set: the
// pattern element 0 of each kind's collection. New labels and fields use
// "Arial" 8 points, as the built-in templates do.
class DesignerPrototypes
{
public:
    // `kind` is the variant index of ElementContent (label 0 ... line 5).
    static TemplateElement of(int kind);

    // The catalogue index a band's next new data field takes after `last`:
    // the next one, 1 again after 50 or when the next one has no caption.
    static int nextCatalogueIndex(const TemplateFieldCatalogue &catalogue, TemplateBand band, int last);
};

}  // namespace tiz::templates
