/*
 * Keeps two process-wide replaceable hooks, each a function-local static that is set to its
 * default on first use. The setters overwrite the static and the getters return a reference to it,
 * so a replacement is seen by every later call.
 */
#include "documents/frame/output/outputslots.h"

#include "layouts/preview/fixedlayoutpreview.h"
#include "reports/module1pages.h"

namespace tiz::documents {

namespace outputslots_detail {

    // A purchase order's page has its own renderer; the sales kinds share one.
    std::optional<QString> screenTemplatePage(int templateKey, const QString &kind, std::int32_t key, QString *error)
    {
        // The kind is compared without regard to case, so "porder" also goes to the purchase-order
        // renderer, which takes no kind. Every other kind goes to InvoiceToHtml with its kind.
        if (kind.compare(QLatin1String("POrder"), Qt::CaseInsensitive) == 0)
            return Module1::POrderToHtml(templateKey, key, error);
        return Module1::InvoiceToHtml(templateKey, kind, key, error);
    }

    void fixedLayoutPreview(QWidget *owner, const QString &kind, QList<std::int32_t> keys)
    {
        layouts::openFixedLayoutPreview(owner, kind, keys);
    }

    DocumentPageRenderer &renderer()
    {
        // When an empty function is set here, the getter returns an empty renderer, and
        // renderedPage() reports that as not available.
        static DocumentPageRenderer installed = screenTemplatePage;
        return installed;
    }

    FixedLayoutPreviewOpener &fixedOpener()
    {
        static FixedLayoutPreviewOpener installed = fixedLayoutPreview;
        return installed;
    }

}  // namespace outputslots_detail

void OutputSlots::setDocumentPageRenderer(DocumentPageRenderer renderer)
{
    outputslots_detail::renderer() = std::move(renderer);
}

const DocumentPageRenderer &OutputSlots::documentPageRenderer()
{
    return outputslots_detail::renderer();
}

void OutputSlots::setFixedLayoutPreviewOpener(FixedLayoutPreviewOpener opener)
{
    outputslots_detail::fixedOpener() = std::move(opener);
}

const FixedLayoutPreviewOpener &OutputSlots::fixedLayoutPreviewOpener()
{
    return outputslots_detail::fixedOpener();
}

}  // namespace tiz::documents
