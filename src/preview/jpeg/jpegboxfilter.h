#pragma once

#include <vector>

namespace tiz {

// Resampling along one axis for a component sampled `factor` times for every
// `maxFactor` of the image: output sample i averages the source pixels under
// [i * maxFactor / factor, (i + 1) * maxFactor / factor), each weighted by its
// overlap. Past the last source pixel the last one is repeated. Integer
// weights keep the result exact and the same on every machine.
class JpegBoxFilter
{
public:
    struct Tap
    {
        int source = 0;
        int weight = 0;
    };

    JpegBoxFilter(int sourceLength, int factor, int maxFactor);

    // ceil(sourceLength * factor / maxFactor)
    int outputLength() const { return static_cast<int>(firstTap_.size()) - 1; }
    // Every output's weights add up to this.
    int divisor() const { return divisor_; }
    // True when every output is exactly one source pixel.
    bool isIdentity() const { return identity_; }
    // k when every output is the plain sum of k source pixels (the last
    // ones repeated past the end), 0 for a fractional ratio.
    int wholeRatio() const { return ratio_; }

    const Tap* tapsBegin(int output) const { return taps_.data() + firstTap_[output]; }
    const Tap* tapsEnd(int output) const { return taps_.data() + firstTap_[output + 1]; }

private:
    std::vector<Tap> taps_;
    std::vector<int> firstTap_;
    int divisor_ = 1;
    bool identity_ = false;
    int ratio_ = 0;
};

}  // namespace tiz
