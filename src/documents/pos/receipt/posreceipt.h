#pragma once

#include "documents/pos/amounts/postotals.h"
#include "platform/db/batchstep.h"
#include "platform/db/recordset.h"

#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

struct PosItem;

// One line of the open receipt.
struct PosLine
{
    std::int32_t productKey = 0;
    QString fullName; // stored in ProductCode
    QString description;
    QString taxable;
    double quantity = 0;
    double unitPrice = 0;
    std::int32_t itemType = 0;
    double extension = 0; // as the totals last computed it
    std::int32_t role = 0; // schema::LineRole: a sold item's line is ordinary
};

// The receipt being built: its lines, one per item (one per scan of a
// fixed discount), in a rowset of
// InvoiceDetail's columns that nothing writes back (the grid shows it), and
// nothing else: the number, the key and the date come at the save.
class PosReceipt
{
public:
    enum Column { ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey, InvNomer,
                  Warehouse, ItemType };

    // An empty receipt.
    bool open(db::Connection &connection);
    // The query open() runs, to be read ahead with others.
    static db::BatchStep emptyRead();
    db::Recordset &rows() { return m_rows; }
    bool isEmpty() const { return !m_rows.isOpen() || m_rows.recordCount() == 0; }

    // Adds `quantity` of the item to its line (a new line when it has none,
    // and always for a fixed discount: each scan of one is a line of its
    // own, DiscountItem::scannedAsOwnLine);
    // the line takes the item's present name, description and price. False,
    // and nothing changed, when the line's quantity would not fit
    // (PosQuantity). A percent discount takes its percent once of the line
    // right above it, whatever its quantity, so its line's quantity is 1:
    // a scan gives it to the line last scanned, where it sits right under
    // it already (scanned again, or the line's item scanned again), else
    // it is a new line of its own under the last one; a scan taken back (a
    // negative quantity) sets the last of its lines given to 0.
    bool add(const PosItem &item, double quantity);
    // Whether the line of `row` is a percent discount's, whose quantity is
    // 1 (given) or 0 (taken back).
    bool isPercentLine(int row) const;
    // Whether the receipt gives goods back: a line of an item sold (not a
    // discount's) at a quantity under 0. A fixed discount is given back
    // (-1) only with them.
    bool returnsGoods() const;
    // The current line's quantity.
    void setQuantity(int row, double quantity);
    // Lines in order; those of quantity 0 left out when asked.
    std::vector<PosLine> lines(bool withoutZero = false) const;
    // The lines the sale counts, as the totals take them: a line of
    // quantity 0 is not sold, so it counts nowhere (screen, till, store),
    // and a percent line under it takes its percent of the counted line
    // above.
    std::vector<PosTotalsLine> totalsLines() const;
    // Writes the extensions the totals computed for totalsLines() into
    // their lines; a line of quantity 0 gets none.
    void setExtensions(const std::vector<double> &extensions);

private:
    void addPercent(const PosItem &item, double quantity);
    // The line of `row` made the item's `kind` line of quantity `now`.
    void write(int row, const PosItem &item, int kind, double now);

    db::Recordset m_rows;
};

}  // namespace tiz::documents
