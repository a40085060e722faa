#pragma once

#include "templates/catalogue/templatefieldcatalogue.h"

#include <QString>
#include <cstdint>

namespace tiz::templates {

// What an opener hands the print-template designer: the Template row to
// edit, the template kind (a label kind, or empty for document templates),
// the opener's settings section (also the file name Save As offers), the
// template file last used there, a sample item code for item labels, the
// field catalogue of the opener's kind and the help context.
struct TemplateDesignerRequest
{
    std::int32_t pbKey = 0;
    QString pbRegim;
    QString mbCurrent_Form;
    QString iFile;
    QString pbProductCode;
    TemplateFieldCatalogue catalogue;
    int helpContext = 0;
};

// One request per kind of opener.
class TemplateDesignerRequests
{
public:
    // A document or payment editor ("Invoice", "Estimate", "Payment",
    // "POrder", "Receiver" ...): its own section, the file last used there.
    // A manufacture order adds "m" to the section and the catalogue kind.
    static TemplateDesignerRequest documentEditor(const QString &kind, std::int32_t templateKey, int helpContext,
                                                  bool manufacture = false);
    // Work orders and transfers: as a document editor, without a file.
    static TemplateDesignerRequest workOrderEditor(const QString &kind, std::int32_t templateKey, int helpContext);
    // The point-of-sale receipt: section "Sale Receipt", the invoice fields.
    static TemplateDesignerRequest pointOfSale(std::int32_t templateKey, int helpContext);
    // Item labels, with a sample item code for new bar codes.
    static TemplateDesignerRequest itemLabel(std::int32_t templateKey, const QString &productCode, int helpContext);
    // Customer or vendor labels ("Customer" or "Vendor"): no file.
    static TemplateDesignerRequest partyLabel(const QString &partyKind, std::int32_t templateKey, int helpContext);

    // The Template key of a settings section; the application folder's
    // file named after the section while there is none.
    static QString lastFile(const QString &section);
};

}  // namespace tiz::templates
