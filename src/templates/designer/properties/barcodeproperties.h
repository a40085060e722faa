#pragma once

#include "templates/catalogue/templatefieldcatalogue.h"
#include "templates/text/templateelement.h"

namespace tiz::templates {

class frmBarCode;

// Between a bar-code element and the bar-code dialog: the dialog filled
// from the element and the element as the dialog, closed with OK, sets it.
class BarCodeProperties
{
public:
    static constexpr double twipsPerMillimetre = 56.7;

    // Every control of the dialog, from the element and its band's catalogue.
    static void fill(frmBarCode &dialog, const TemplateElement &element, const TemplateFieldCatalogue &catalogue);
    // The element with the dialog's values: a size box that holds no number
    // keeps its size; the list's entry gives the data field and the caption
    // it was filled with, the empty entry neither.
    static TemplateElement applied(const frmBarCode &dialog, const TemplateElement &element);
};

}  // namespace tiz::templates
