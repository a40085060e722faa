/*
 * Builds the request each kind of opener passes to the template designer. Each function sets the
 * template key, the settings section (mbCurrent_Form), the field catalogue and the help context.
 * Some also set a label kind (pbRegim), the last template file (iFile) or a sample item code.
 * Fields a function does not set keep their defaults: work orders and party labels leave iFile
 * empty.
 */
#include "core/settings/modini.h"
#include "platform/app/applicationfolder.h"
#include "templates/catalogue/loadtemplatefields.h"
#include "templates/designer/templatedesignerrequest.h"

namespace tiz::templates {

QString TemplateDesignerRequests::lastFile(const QString &section)
{
    // Reads the "Template" key of the section from the main settings file. The default is the
    // section name plus ".dtm" in the application folder, so "Invoice" falls back to Invoice.dtm
    // there.
    return modINI::GetProfileValue(modINI::MainSettingsPath(), section, QStringLiteral("Template"),
                                   ApplicationFolder::filePath(section + QStringLiteral(".dtm")));
}

TemplateDesignerRequest TemplateDesignerRequests::documentEditor(const QString &kind, std::int32_t templateKey,
                                                                 int helpContext, bool manufacture)
{
    // Example: kind "Invoice" with manufacture set gives section "Invoicem", used for the settings
    // section, the last file and the catalogue alike.
    const QString section = manufacture ? kind + QStringLiteral("m") : kind;
    TemplateDesignerRequest request;
    request.pbKey = templateKey;
    request.mbCurrent_Form = section;
    request.iFile = lastFile(section);
    request.catalogue = modFunctions::LoadTemplateFields(section);
    request.helpContext = helpContext;
    return request;
}

TemplateDesignerRequest TemplateDesignerRequests::workOrderEditor(const QString &kind, std::int32_t templateKey,
                                                                  int helpContext)
{
    // pbRegim and iFile stay empty: a document template with no remembered file.
    TemplateDesignerRequest request;
    request.pbKey = templateKey;
    request.mbCurrent_Form = kind;
    request.catalogue = modFunctions::LoadTemplateFields(kind);
    request.helpContext = helpContext;
    return request;
}

TemplateDesignerRequest TemplateDesignerRequests::pointOfSale(std::int32_t templateKey, int helpContext)
{
    TemplateDesignerRequest request;
    request.pbKey = templateKey;
    request.mbCurrent_Form = QStringLiteral("Sale Receipt");
    request.iFile = lastFile(request.mbCurrent_Form);
    // The receipt keeps its own section and file but uses the invoice's field catalogue.
    request.catalogue = modFunctions::LoadTemplateFields(QStringLiteral("Invoice"));
    request.helpContext = helpContext;
    return request;
}

TemplateDesignerRequest TemplateDesignerRequests::itemLabel(std::int32_t templateKey, const QString &productCode,
                                                            int helpContext)
{
    TemplateDesignerRequest request;
    request.pbKey = templateKey;
    // "Product" is both the label kind and the settings section; the product code serves as the
    // sample data.
    request.pbRegim = QStringLiteral("Product");
    request.mbCurrent_Form = request.pbRegim;
    request.iFile = lastFile(request.mbCurrent_Form);
    request.pbProductCode = productCode;
    request.catalogue = modFunctions::LoadTemplateFields(request.pbRegim);
    request.helpContext = helpContext;
    return request;
}

TemplateDesignerRequest TemplateDesignerRequests::partyLabel(const QString &partyKind, std::int32_t templateKey,
                                                             int helpContext)
{
    TemplateDesignerRequest request;
    request.pbKey = templateKey;
    // Example: "Customer" gives the kind "CustomerLabel", used for the section and the catalogue.
    request.pbRegim = partyKind + QStringLiteral("Label");
    request.mbCurrent_Form = request.pbRegim;
    request.catalogue = modFunctions::LoadTemplateFields(request.pbRegim);
    request.helpContext = helpContext;
    return request;
}

}  // namespace tiz::templates
