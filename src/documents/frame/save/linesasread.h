#pragma once

#include "platform/db/value.h"

#include <cstdint>
#include <set>
#include <vector>

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

struct LineColumns;

// The stored lines of a document as its editor read them: their keys and
// the written columns the editor's rows hold. A save compares them with
// the rows stored under the document's number before it writes over them,
// so lines another user changed meanwhile are never overwritten unseen
// (documents are not locked while they are open).
class LinesAsRead
{
public:
    // One stored row: its key and its values by LineColumns::columns.
    struct Row
    {
        std::int64_t key = 0;
        std::vector<tiz::Value> values;
    };

    // Nothing read: a document never stored, whose lines are not compared.
    LinesAsRead() = default;
    // The editor's rows just after they were read.
    static LinesAsRead fromRecordset(const db::Recordset &lines, const LineColumns &columns);

    bool isKnown() const { return m_known; }
    // Whether `stored` (in key order) are the rows that were read, value
    // for value in the columns the editor read.
    bool sameAs(const std::vector<Row> &stored) const;
    // The keys above 0 that column `column` (of LineColumns::columns) held
    // in the rows read; none when the editor did not read it.
    std::set<std::int64_t> keysIn(int column) const;

    // The rows read, in key order, each with the values of compared().
    const std::vector<Row> &rows() const { return m_rows; }
    // The LineColumns::columns the editor read, in the order of a row's values.
    const std::vector<int> &compared() const { return m_compared; }
    // The same columns read from `stored` (rows by LineColumns::columns, in
    // key order): the lines as another clerk left them, taken as read.
    LinesAsRead rebasedOn(const std::vector<Row> &stored) const;

private:
    bool m_known = false;
    std::vector<int> m_compared;  // the LineColumns::columns the editor read
    std::vector<Row> m_rows;
};

}  // namespace tiz::documents
