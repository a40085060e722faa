#include "preview/jpeg/jpegdct.h"

#include "preview/jpeg/jpegvector.h"

#include <utility>

namespace tiz {

namespace {

using F32x4 = JpegVector::F32x4;

constexpr float kC4 = 0.707106781186548f;  // cos(4 pi / 16)
constexpr float kC6MinusC2 = 0.382683432365091f;
constexpr float kC2MinusC6 = 0.541196100146196f;
constexpr float kC2PlusC6 = 1.30656296487638f;

// The 8-point AAN butterfly on d[0..7]; T is a float or a vector of floats,
// so one call transforms four columns at once.
template <class T>
inline void butterfly(T* d)
{
    const T tmp0 = d[0] + d[7];
    const T tmp7 = d[0] - d[7];
    const T tmp1 = d[1] + d[6];
    const T tmp6 = d[1] - d[6];
    const T tmp2 = d[2] + d[5];
    const T tmp5 = d[2] - d[5];
    const T tmp3 = d[3] + d[4];
    const T tmp4 = d[3] - d[4];

    // even part
    const T tmp10 = tmp0 + tmp3;
    const T tmp13 = tmp0 - tmp3;
    const T tmp11 = tmp1 + tmp2;
    const T tmp12 = tmp1 - tmp2;
    d[0] = tmp10 + tmp11;
    d[4] = tmp10 - tmp11;
    const T z1 = (tmp12 + tmp13) * kC4;
    d[2] = tmp13 + z1;
    d[6] = tmp13 - z1;

    // odd part
    const T odd10 = tmp4 + tmp5;
    const T odd11 = tmp5 + tmp6;
    const T odd12 = tmp6 + tmp7;
    const T z5 = (odd10 - odd12) * kC6MinusC2;
    const T z2 = odd10 * kC2MinusC6 + z5;
    const T z4 = odd12 * kC2PlusC6 + z5;
    const T z3 = odd11 * kC4;
    const T z11 = tmp7 + z3;
    const T z13 = tmp7 - z3;
    d[5] = z13 + z2;
    d[3] = z13 - z2;
    d[1] = z11 + z4;
    d[7] = z11 - z4;
}

// Transposes the 4 x 4 block held in a, b, c, d (one row each).
inline void transpose4(F32x4& a, F32x4& b, F32x4& c, F32x4& d)
{
    const F32x4 ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const F32x4 ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const F32x4 cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const F32x4 cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// The 8 x 8 block as left and right halves of its rows.
inline void transpose8(F32x4* left, F32x4* right)
{
    transpose4(left[0], left[1], left[2], left[3]);
    transpose4(right[0], right[1], right[2], right[3]);
    transpose4(left[4], left[5], left[6], left[7]);
    transpose4(right[4], right[5], right[6], right[7]);
    for (int r = 0; r < 4; ++r)
        std::swap(right[r], left[r + 4]);
}

}  // namespace

void JpegDct::ForwardDct(float* block)
{
    // Each vector holds four columns of a row, so one butterfly transforms
    // four columns at once; the rows are done as columns of the transpose.
    F32x4 left[8];
    F32x4 right[8];
    for (int r = 0; r < 8; ++r) {
        left[r] = JpegVector::load<F32x4>(block + r * 8);
        right[r] = JpegVector::load<F32x4>(block + r * 8 + 4);
    }
    butterfly(left);
    butterfly(right);
    transpose8(left, right);
    butterfly(left);
    butterfly(right);
    transpose8(left, right);
    for (int r = 0; r < 8; ++r) {
        JpegVector::store(block + r * 8, left[r]);
        JpegVector::store(block + r * 8 + 4, right[r]);
    }
}

}  // namespace tiz
