#include "templates/catalogue/templatefieldcatalogue.h"

namespace tiz::templates {

const TemplateFieldEntry &TemplateFieldCatalogue::entry(TemplateBand band, int index) const
{
    return m_bands[static_cast<std::size_t>(band)][static_cast<std::size_t>(index)];
}

TemplateFieldEntry &TemplateFieldCatalogue::entry(TemplateBand band, int index)
{
    return m_bands[static_cast<std::size_t>(band)][static_cast<std::size_t>(index)];
}

int TemplateFieldCatalogue::count(TemplateBand band) const
{
    int n = 0;
    while (n + 1 < EntryCount && !entry(band, n + 1).caption.isEmpty())
        ++n;
    return n;
}

bool TemplateFieldCatalogue::isEmpty() const
{
    for (int band = 0; band < 4; ++band)
        if (count(static_cast<TemplateBand>(band)) > 0)
            return false;
    return true;
}

}  // namespace tiz::templates
