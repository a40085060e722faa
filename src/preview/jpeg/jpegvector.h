#pragma once

#include <cstdint>
#include <cstring>

namespace tiz {

// Four-lane vectors (GCC/Clang vector extensions) for the per-sample loops
// of the encoder; the compiler maps them to SSE/NEON or to scalar code.
class JpegVector
{
public:
    using F32x4 = float __attribute__((vector_size(16)));
    using I32x4 = std::int32_t __attribute__((vector_size(16)));
    using U32x4 = std::uint32_t __attribute__((vector_size(16)));

    template <class Vector, class Element>
    static Vector load(const Element* p)
    {
        Vector v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    template <class Vector, class Element>
    static void store(Element* p, Vector v)
    {
        std::memcpy(p, &v, sizeof v);
    }
};

}  // namespace tiz
