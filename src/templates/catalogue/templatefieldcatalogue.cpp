/*
 * Stores four bands of 51 field entries each. count scans for the first empty caption from index
 * 1, and indexOfCode and isEmpty both rely on that count.
 */
#include "templates/catalogue/templatefieldcatalogue.h"

namespace tiz::templates {

const TemplateFieldEntry &TemplateFieldCatalogue::entry(TemplateBand band, int index) const
{
    // Neither the band nor the index is checked; the index must be 0 to 50.
    return m_bands[static_cast<std::size_t>(band)][static_cast<std::size_t>(index)];
}

TemplateFieldEntry &TemplateFieldCatalogue::entry(TemplateBand band, int index)
{
    return m_bands[static_cast<std::size_t>(band)][static_cast<std::size_t>(index)];
}

int TemplateFieldCatalogue::count(TemplateBand band) const
{
    int n = 0;
    // Stops at the first empty caption. For example, captions at 1 and 2 with index 3 empty give
    // 2; a full band gives 50.
    while (n + 1 < EntryCount && !entry(band, n + 1).caption.isEmpty())
        ++n;
    return n;
}

int TemplateFieldCatalogue::indexOfCode(TemplateBand band, const QString &code) const
{
    const int last = count(band);
    // A blank code never enters the loop and returns 0. Codes are compared trimmed and
    // case-insensitively.
    for (int i = 1; !code.trimmed().isEmpty() && i <= last; ++i)
        if (entry(band, i).code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

bool TemplateFieldCatalogue::isEmpty() const
{
    // Casts 0 to 3 to reach each of the four bands.
    for (int band = 0; band < 4; ++band)
        if (count(static_cast<TemplateBand>(band)) > 0)
            return false;
    return true;
}

}  // namespace tiz::templates
