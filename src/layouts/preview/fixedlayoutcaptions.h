#pragma once

#include <QString>
#include <optional>

namespace tiz::layouts {

// What the fixed document and payment layouts print for caption n of a
// section while the section holds none, read from the layouts' own tables;
// nothing for a section without a fixed layout or a caption it does not
// print.
std::optional<QString> fixedLayoutCaption(const QString &section, int n);

// Lets Page Options show those captions (called once at start-up).
void installFixedLayoutCaptions();

}  // namespace tiz::layouts
