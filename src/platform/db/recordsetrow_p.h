#pragma once

#include "platform/db/value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tiz::db {

// One row of a rowset: its values, the values as read while it has unsent
// changes, and what is pending for it.
struct RecordsetRow
{
    enum class Status { Unchanged, Modified, New };

    std::vector<Value> values;
    std::unique_ptr<std::vector<Value>> original;  // as read; only while Modified
    Status status = Status::Unchanged;
    std::uint64_t bookmark = 0;
    // A new row's columns given a value since it was added: only these are
    // inserted, the others take the table's defaults. Kept after the insert
    // so a rolled-back transaction can send the row again as it was.
    std::vector<bool> assigned;

    RecordsetRow() = default;
    RecordsetRow(RecordsetRow &&) noexcept = default;
    RecordsetRow &operator=(RecordsetRow &&) noexcept = default;

    const std::vector<Value> &originalValues() const { return original ? *original : values; }
    void keepOriginal()
    {
        if (!original && status == Status::Unchanged)
            original = std::make_unique<std::vector<Value>>(values);
    }
};

}  // namespace tiz::db
