#pragma once

#include "platform/print/pagedisplaylist.h"

#include <benchmark/benchmark.h>
#include <cstddef>

namespace tiz::bench {

// About how many bytes a laid-out page list keeps: each item and the
// characters of its texts (what grows with the pages, not the allocator's
// own overhead).
inline std::size_t pageListBytes(const print::PageDisplayList &list)
{
    std::size_t bytes = 0;
    for (const auto &text : list.texts())
        bytes += sizeof text + std::size_t(text.text.size() + text.fontName.size()) * 2;
    bytes += list.shapes().size() * sizeof(print::PageShapeItem);
    bytes += list.images().size() * sizeof(print::PageImageItem);
    for (const auto &code : list.barCodes())
        bytes += sizeof code + std::size_t(code.modules.size() + code.data.size()) * 2;
    return bytes;
}

// The page count, the time per page and (when measured) the bytes per page.
inline void reportPerPage(benchmark::State &state, int pages, std::size_t bytes)
{
    state.counters["pages"] = pages;
    state.counters["s_per_page"] = benchmark::Counter(
        pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (bytes)
        state.counters["bytes_per_page"] = double(bytes) / pages;
}

} // namespace tiz::bench
