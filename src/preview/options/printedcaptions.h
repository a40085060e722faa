#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tiz::preview {

// What a page prints for caption n of a print-settings section while the
// section holds none. The fixed layouts keep those texts and come after this
// folder, so they install their lookup at start-up; until then nothing is
// known.
class PrintedCaptions
{
public:
    using Lookup = std::function<std::optional<QString>(const QString &section, int n)>;

    static void install(Lookup lookup);
    static std::optional<QString> of(const QString &section, int n);
};

}  // namespace tiz::preview
