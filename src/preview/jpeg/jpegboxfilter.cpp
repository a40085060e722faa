#include "preview/jpeg/jpegboxfilter.h"

#include <algorithm>

namespace tiz {

JpegBoxFilter::JpegBoxFilter(int sourceLength, int factor, int maxFactor)
    : divisor_(maxFactor), identity_(factor == maxFactor)
{
    const int outputs = (sourceLength * factor + maxFactor - 1) / maxFactor;
    firstTap_.reserve(outputs + 1);
    // Positions are counted in 1/factor of a source pixel: output i covers
    // [i * maxFactor, (i + 1) * maxFactor), source pixel s covers
    // [s * factor, (s + 1) * factor).
    for (int i = 0; i < outputs; ++i) {
        firstTap_.push_back(static_cast<int>(taps_.size()));
        const int begin = i * maxFactor;
        const int end = begin + maxFactor;
        for (int s = begin / factor; s * factor < end; ++s) {
            const int overlap = std::min(end, (s + 1) * factor) - std::max(begin, s * factor);
            const int source = std::min(s, sourceLength - 1);
            if (!taps_.empty() && static_cast<int>(taps_.size()) > firstTap_.back()
                && taps_.back().source == source)
                taps_.back().weight += overlap;
            else
                taps_.push_back({source, overlap});
        }
    }
    firstTap_.push_back(static_cast<int>(taps_.size()));

    // A whole ratio covers whole source pixels, each with weight `factor`:
    // count them instead (an identity filter: weight 1, divisor 1).
    if (maxFactor % factor == 0) {
        for (Tap& tap : taps_)
            tap.weight /= factor;
        divisor_ = ratio_ = maxFactor / factor;
    }
}

}  // namespace tiz
