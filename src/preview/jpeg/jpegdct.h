#pragma once

namespace tiz {

// Floating-point forward DCT after Arai, Agui and Nakajima. The outputs are
// scaled per frequency; the quantisation multipliers remove that scaling.
class JpegDct
{
public:
    // Transforms the 64 samples (row by row) of one block in place: first
    // down each column, then along each row.
    static void ForwardDct(float* block);
};

}  // namespace tiz
