#pragma once

#include "documents/frame/lines/lineitem.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

// Group blocks in a document's line rowset: a group line (ItemType 7), its
// component lines and a closing line (ItemType 77) carrying the block's sum.
// Nothing else marks a block: it ends at the first closing line after the
// group line, unless that line closes another group (it carries another
// item's key) or the same group item starts again before it. A group whose
// closing line was deleted owns no lines below it. Rows are 0-based indexes
// of the rowset.
class LineGroups
{
public:
    static constexpr int ClosingType = 77;
    static inline const QString kGroupDescription = QStringLiteral("  *****");
    static inline const QString kClosingCode = QStringLiteral("* Subtotal *");

    explicit LineGroups(db::Recordset &lines, const char *numberColumn = "InvNomer")
        : m_lines(lines)
        , m_numberColumn(numberColumn)
    {
    }

    int itemType(int row) const;
    bool isGroupLine(int row) const { return itemType(row) == LineItem::GroupType; }
    bool isClosingLine(int row) const { return itemType(row) == ClosingType; }

    // Writes an item into a line: key, code, description, kind, tax flag,
    // price, quantity 1 and its amount.
    void fill(int row, const LineItem &item);
    // Takes an item off a line (the code stays): no key, no price, no
    // quantity, the given tax flag; kind 0 unless it keeps its kind; the
    // description stays unless it is cleared.
    void clear(int row, const QString &taxable = QString(), bool keepType = false, bool clearDescription = false);
    // Turns the line at `row` (already filled with the group item) into a
    // group line and inserts the components and the closing line under it.
    // Answers the closing line's row.
    int expand(int row, const LineItem &group, const QList<LineItem> &components,
        const tiz::Value &invNomer);
    // The closing line of the group at `row`; nullopt when the group owns
    // no lines below it.
    std::optional<int> closingLineOf(int row) const;
    // Deletes the group's members after `row` with its closing line;
    // nothing when the group owns no lines.
    void removeFollowing(int row);
    // Deletes the lines from `row` back to and including the first group
    // line (or to the start); answers the first row left where they were.
    int removePreceding(int row);
    // A group line's quantity changed from `oldQuantity` to the line's
    // quantity: its components scale by new / old (0 counts as 1, a new 0
    // becomes 1) and the closing line takes their sum; a group that owns no
    // lines scales nothing.
    void rescale(int row, double oldQuantity);

private:
    double number(int row, const char *column) const;
    std::int64_t productKey(int row) const;
    void set(int row, const char *column, const tiz::Value &value);
    // The item's key, code, description, kind, tax flag and price; the
    // quantity and amount are the caller's.
    void describe(int row, const LineItem &item);

    db::Recordset &m_lines;
    const char *m_numberColumn;
};

// The question asked before a group line is deleted with its members.
QString groupDeleteQuestion();

} // namespace tiz::documents
