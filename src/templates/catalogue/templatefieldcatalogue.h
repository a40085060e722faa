#pragma once

#include "templates/text/templateelement.h"

#include <QString>
#include <array>

namespace tiz::templates {

// One field a template band offers: the caption a new field element shows,
// the data field name it resolves ("a"/"b"/"c"/"p"/"d"/"w" plus the column),
// the format name and the alignment ("1" right, empty left).
struct TemplateFieldEntry
{
    QString caption;
    QString code;
    QString format;
    QString alignment;
};

// The fields of one template kind, band by band. Entry 0 of every band is
// empty; a band's entries run from 1 without a gap, and everything past the
// last one is empty (the designer relies on both).
class TemplateFieldCatalogue
{
public:
    static constexpr int EntryCount = 51;

    const TemplateFieldEntry &entry(TemplateBand band, int index) const;
    TemplateFieldEntry &entry(TemplateBand band, int index);
    // How many entries the band has (the index of its last one).
    int count(TemplateBand band) const;
    // The band's first entry of the data field `code` (any case), 0 for none.
    int indexOfCode(TemplateBand band, const QString &code) const;
    bool isEmpty() const;

private:
    std::array<std::array<TemplateFieldEntry, EntryCount>, 4> m_bands;
};

}  // namespace tiz::templates
