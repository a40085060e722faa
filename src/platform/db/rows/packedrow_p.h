#pragma once

#include "platform/db/value.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tiz::db {

// A row's values as one buffer: a kind byte per cell followed by its
// content (short numbers and Latin-1 texts in few bytes). A list of a
// hundred thousand rows held as separate values took several times the
// memory of its data; packed, a row costs one allocation about the size of
// its data. Cells are read back as equal values of the same kind (a null
// text stays null, a date keeps its time spec; a local time is made again
// from its wall-clock day and time, as the drivers make it); a row holding
// what the buffer cannot keep exactly is not packed.
class PackedRow
{
public:
    PackedRow() = default;
    PackedRow(PackedRow &&) noexcept = default;
    PackedRow &operator=(PackedRow &&) noexcept = default;

    // The values packed; an empty PackedRow when one of them cannot be kept.
    static PackedRow pack(const std::vector<Value> &values);

    bool isEmpty() const { return !m_bytes; }
    std::size_t cellCount() const;
    // Empty past the last cell.
    Value cell(std::size_t index) const;
    std::vector<Value> unpack() const;
    // The buffer's size in bytes, for tests and figures.
    std::size_t byteSize() const;

private:
    struct Free
    {
        void operator()(unsigned char *bytes) const;
    };
    std::unique_ptr<unsigned char[], Free> m_bytes;
};

}  // namespace tiz::db
