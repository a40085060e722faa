#pragma once

#include "templates/text/templateelement.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tiz::templates {

struct BandGeometry
{
    double height = 0;
    double width = 0;
    std::int32_t backColor = -2147483634;  // highlight text
    QString tag;
};

// One print template: the document record's kind, the four bands and their
// elements. Elements keep the order of their records; the writer groups them
// by kind.
struct PrintTemplate
{
    // Empty kind for document templates; nothing when the text had no
    // document record.
    std::optional<QString> documentKind;
    std::array<BandGeometry, 4> bands = {
        BandGeometry{972, 8652, -2147483634, {}}, BandGeometry{576, 8652, -2147483639, {}},
        BandGeometry{612, 8652, -2147483634, {}}, BandGeometry{2532, 8652, -2147483634, {}}};
    QList<TemplateElement> elements;

    BandGeometry &band(TemplateBand which) { return bands[static_cast<std::size_t>(which)]; }
    const BandGeometry &band(TemplateBand which) const
    {
        return bands[static_cast<std::size_t>(which)];
    }
};

}  // namespace tiz::templates
