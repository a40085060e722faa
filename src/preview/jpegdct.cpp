#include "preview/jpegdct.h"

namespace tiz {

namespace {

constexpr float kC4 = 0.707106781186548f;  // cos(4 pi / 16)
constexpr float kC6MinusC2 = 0.382683432365091f;
constexpr float kC2MinusC6 = 0.541196100146196f;
constexpr float kC2PlusC6 = 1.30656296487638f;

// One 8-point transform on the elements d[0], d[step], ..., d[7 * step],
// done for `lanes` neighbouring sets at once (neighbours `laneStep` apart),
// so the column pass runs over whole rows and vectorises.
inline void transform8(float* d, int step, int lanes, int laneStep)
{
    for (int lane = 0; lane < lanes; ++lane) {
        float* p = d + lane * laneStep;
        const float tmp0 = p[0] + p[7 * step];
        const float tmp7 = p[0] - p[7 * step];
        const float tmp1 = p[step] + p[6 * step];
        const float tmp6 = p[step] - p[6 * step];
        const float tmp2 = p[2 * step] + p[5 * step];
        const float tmp5 = p[2 * step] - p[5 * step];
        const float tmp3 = p[3 * step] + p[4 * step];
        const float tmp4 = p[3 * step] - p[4 * step];

        // even part
        const float tmp10 = tmp0 + tmp3;
        const float tmp13 = tmp0 - tmp3;
        const float tmp11 = tmp1 + tmp2;
        const float tmp12 = tmp1 - tmp2;
        p[0] = tmp10 + tmp11;
        p[4 * step] = tmp10 - tmp11;
        const float z1 = (tmp12 + tmp13) * kC4;
        p[2 * step] = tmp13 + z1;
        p[6 * step] = tmp13 - z1;

        // odd part
        const float odd10 = tmp4 + tmp5;
        const float odd11 = tmp5 + tmp6;
        const float odd12 = tmp6 + tmp7;
        const float z5 = (odd10 - odd12) * kC6MinusC2;
        const float z2 = kC2MinusC6 * odd10 + z5;
        const float z4 = kC2PlusC6 * odd12 + z5;
        const float z3 = odd11 * kC4;
        const float z11 = tmp7 + z3;
        const float z13 = tmp7 - z3;
        p[5 * step] = z13 + z2;
        p[3 * step] = z13 - z2;
        p[step] = z11 + z4;
        p[7 * step] = z11 - z4;
    }
}

}  // namespace

void JpegDct::ForwardDct(float* block)
{
    transform8(block, 8, 8, 1);  // columns
    transform8(block, 1, 8, 8);  // rows
}

}  // namespace tiz
