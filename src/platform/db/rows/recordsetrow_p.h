#pragma once

#include "platform/db/rows/packedrow_p.h"
#include "platform/db/value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tiz::db {

// One row of a rowset: its values, the values as read while it has unsent
// changes, and what is pending for it.
//
// A row as read is kept packed (see PackedRow) and its cells are made on
// each read; the first use that needs the values themselves (a reference
// held, an edit) unpacks it for good.
struct RecordsetRow
{
    enum class Status : std::uint8_t { Unchanged, Modified, New };

    std::unique_ptr<std::vector<Value>> original;  // as read; only while Modified
    // A new row's columns given a value since it was added: only these are
    // inserted, the others take the table's defaults. Kept after the insert
    // so a rolled-back transaction can send the row again as it was.
    std::vector<bool> assigned;
    std::uint64_t bookmark = 0;
    Status status = Status::Unchanged;

    RecordsetRow() = default;
    explicit RecordsetRow(std::vector<Value> values) : m_values(std::move(values)) {}
    RecordsetRow(RecordsetRow &&) noexcept = default;
    RecordsetRow &operator=(RecordsetRow &&) noexcept = default;

    // Packed when every value can be kept packed, else held as they are.
    static RecordsetRow read(std::vector<Value> &values)
    {
        RecordsetRow row;
        row.m_packed = PackedRow::pack(values);
        if (row.m_packed.isEmpty())
            row.m_values = std::move(values);
        return row;
    }

    std::size_t size() const { return m_packed.isEmpty() ? m_values.size() : m_packed.cellCount(); }
    // A copy of one cell, without unpacking the row.
    Value value(std::size_t column) const
    {
        return m_packed.isEmpty() ? m_values[column] : m_packed.cell(column);
    }
    // The values themselves (the row unpacked).
    const std::vector<Value> &values() const
    {
        unpack();
        return m_values;
    }
    std::vector<Value> &values()
    {
        unpack();
        return m_values;
    }
    void setValues(std::vector<Value> values)
    {
        m_packed = PackedRow();
        m_values = std::move(values);
    }

    const std::vector<Value> &originalValues() const { return original ? *original : values(); }
    void keepOriginal()
    {
        if (!original && status == Status::Unchanged)
            original = std::make_unique<std::vector<Value>>(values());
    }

private:
    void unpack() const
    {
        if (m_packed.isEmpty())
            return;
        m_values = m_packed.unpack();
        m_packed = PackedRow();
    }

    mutable PackedRow m_packed;
    mutable std::vector<Value> m_values;
};

}  // namespace tiz::db
