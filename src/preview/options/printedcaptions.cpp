/*
 * Keeps one process-wide caption lookup in a function-local static; of() returns nothing until
 * install() sets it, and each install replaces the previous one.
 */
#include "preview/options/printedcaptions.h"

namespace tiz::preview {

namespace {

PrintedCaptions::Lookup &installedLookup()
{
    static PrintedCaptions::Lookup lookup;
    return lookup;
}

}  // namespace

void PrintedCaptions::install(Lookup lookup)
{
    installedLookup() = std::move(lookup);
}

std::optional<QString> PrintedCaptions::of(const QString &section, int n)
{
    const Lookup &lookup = installedLookup();
    return lookup ? lookup(section, n) : std::nullopt;
}

}  // namespace tiz::preview
