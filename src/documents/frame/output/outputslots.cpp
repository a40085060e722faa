#include "documents/frame/output/outputslots.h"

namespace tiz::documents {

namespace outputslots_detail {

    DocumentPageRenderer &renderer()
    {
        static DocumentPageRenderer installed;
        return installed;
    }

    FixedLayoutPreviewOpener &fixedOpener()
    {
        static FixedLayoutPreviewOpener installed;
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
