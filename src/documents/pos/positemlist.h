#pragma once

#include "lists/filter/sqlcondition.h"
#include "platform/db/batchstep.h"
#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetobserver.h"
#include "platform/grid/restofrowsreader.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace tiz::db {
class Connection;
}  // namespace tiz::db

namespace tiz::documents {

// One item of the point of sale's item list.
struct PosItem
{
    std::int32_t key = 0;
    QString fullName;
    QString description;
    double price = 0;
    std::int32_t prodType = 0;
    QString taxable; // "Y" or "N"
    QString methodSales; // a discount item's: whether it takes a fixed amount off
};

// The items a cashier sells from: every item (inactive ones and every kind
// included) or, under a stored filter, the rows of the Stock view that meet
// it. The list shows its first screen at once and its other rows come
// later; a scan does not wait for them: while they are still coming, or
// when they could not all be read, a code is looked up by a query for that
// code. Lookups in the rows read go
// through the rowset's index, so a scan does not walk the list.
class PosItemList : private db::RecordsetObserver
{
public:
    // Rows read before the list shows; the rest follow as the grid scrolls.
    static constexpr int kFirstRows = grid::RestOfRowsReader::kFirstScreenRows;

    PosItemList() = default;
    ~PosItemList() override;
    PosItemList(const PosItemList &) = delete;
    PosItemList &operator=(const PosItemList &) = delete;

    bool open(db::Connection &connection, const lists::SqlCondition &filter);
    // The query of the first screen on a server when no filter is stored,
    // to be read ahead with the screen's other reads (open() drops it when
    // a filter is stored).
    static db::BatchStep unfilteredFirstScreenRead();
    db::Recordset &rows() { return m_rows; }
    // Told by the rows read so far: a first page without rows has no rows after it.
    bool isEmpty() const { return !m_rows.isOpen() || m_rows.rowsRead() == 0; }
    bool filtered() const { return m_filtered; }

    // The current item: the one a code lookup found while it was not among
    // the rows read yet, or else the one at the current row (key 0 when off
    // the rows).
    PosItem current() const;
    // Makes the item with `key` current: searched from the current row
    // (from the first when at the end), then from the first row; while the
    // rows are still coming, among those read, else by a query for the key.
    bool findKey(std::int32_t key);
    // Makes the first item with this bar code (trimmed) at or after the
    // current row current, else the first from the top. Failed: the lookup
    // could not be read (the connection's errors() tell why).
    enum class Lookup { Found, NotFound, Failed };
    Lookup findCode(const QString &code);
    // Makes the first item of the department current unless the current
    // item already belongs to it. While the rows are still coming, the
    // department's first item is asked for as a code is. Failed: as for a code.
    Lookup findDepartment(const QString &department);
    // Every row is read: an item a code lookup found becomes the current row.
    void rowsComplete();
    // The cashier turned to the list: its current row is the current item.
    void forgetFound();

private:
    // Every row is read: the rows answer a lookup. While they are still
    // coming, or when they could not all be read, the database answers.
    bool isWhole() const;
    int startRow();
    QString itemsSql(const QString &condition) const;
    PosItem itemFrom(const std::function<tiz::Value(int)> &value) const;
    // The row of `key` among the rows read so far; -1 when it is not there.
    int readRowOf(std::int32_t key) const;
    // The current item becomes the one found: its row when it is read.
    void makeCurrent(const PosItem &item);
    Lookup findCodeInRows(const QString &code);
    Lookup findDepartmentInRows(const QString &department);
    // The items whose `column` (named `columnName`) holds `wanted`, as the
    // database compares, under the list's filter and in its order, at most
    // `most` of them (0: all), with that column's value; false when they
    // could not be read.
    struct Asked
    {
        PosItem item;
        QString matched;
    };
    bool askItems(const QString &columnName, int column, const tiz::Value &wanted, int most, std::vector<Asked> &found);
    bool findKeyWhileComing(std::int32_t key);
    const PosItem &firstFromCurrentRow(const std::vector<PosItem> &found);

    void rowAboutToBeInserted(int) override {}
    void rowInserted(int) override {}
    void rowAboutToBeRemoved(int) override {}
    void rowRemoved(int) override {}
    void rowChanged(int) override {}
    void aboutToReset() override {}
    void reset() override {}
    void recordsetDestroyed() override {}
    void cursorMoved(int row) override;

    db::Connection *m_connection = nullptr;
    lists::SqlCondition m_filter;
    db::Recordset m_rows;
    bool m_filtered = false;
    bool m_observing = false;
    // Found by a code's own query, not among the rows read yet (key 0: none).
    PosItem m_found;
    bool m_positioning = false;
};

}  // namespace tiz::documents
