/*
 * Turns a work order's lines into its assembly's composition and keeps the ProductSet table in
 * step with it. fromLines keeps the component lines and gives each quantity per one assembly made.
 * differs tells whether those rows need writing at all. read, or storedRead for a caller that
 * batches its reads, loads the stored rows in Pkey order. writeSteps then pairs the new rows with
 * those keys by position, so the Stored it gets must come from that read.
 */
#include "documents/stockmove/assemblycomposition.h"

#include "core/values/fieldvalues.h"
#include "db/storednumber.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/totals/totalsinput.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <cmath>

namespace tiz::documents {

namespace AssemblyComposition {

    namespace composition_detail {

        // Every item type other than these five passes, including 0 when the lines have no
        // ItemType column.
        bool isComponentKind(int itemType)
        {
            return itemType != totals::GroupLine && itemType != totals::SubtotalLine
                && itemType != totals::ClosingLine && itemType != totals::DiscountLine
                && itemType != totals::DiscountLine2;
        }

        // The quantity as the REAL column keeps it: equal up to its last bits.
        bool sameQuantity(double a, double b)
        {
            // Relative tolerance with an absolute floor: 1e6 and 1e6 + 1e-7 differ by 1e-7, within
            // 1e-6, so they count as equal.
            return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
        }

    }  // namespace composition_detail

    std::vector<CompositionRow> fromLines(const LineRewrite &lines, double made)
    {
        // A made quantity of 0 counts as 1 so that nothing is divided by zero; any other value,
        // negative too, is used as it is.
        const double per = made == 0 ? 1 : made;
        const int itemType = lines.columnOf("ItemType");
        std::vector<CompositionRow> rows;
        for (const LineRewrite::Line &line : lines.lines()) {
            const double key = Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::ProductKey]));
            const int kind = itemType >= 0 ? int(Module1::NumOrZero(Module1::FieldNum(line[size_t(itemType)]))) : 0;
            // A key of 0 or below means the line has no item.
            if (key <= 0 || !composition_detail::isComponentKind(kind))
                continue;
            // A line of 6 on an order making 3 gives 2 per assembly; the key is cut to a whole
            // number.
            rows.push_back({ std::int64_t(key),
                             Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::Quantity])) / per });
        }
        return rows;
    }

    bool differs(const std::vector<CompositionRow> &next, const std::vector<CompositionRow> &stored)
    {
        // Rows compare by position, so the same components in another order count as different and
        // are rewritten.
        if (next.size() != stored.size())
            return true;
        for (size_t i = 0; i < next.size(); ++i)
            if (next[i].component != stored[i].component
                || !composition_detail::sameQuantity(next[i].quantity, stored[i].quantity))
                return true;
        return false;
    }

    db::BatchStep storedRead(std::int64_t assembly)
    {
        return { QStringLiteral("SELECT Pkey, Component, Quantity FROM ProductSet WHERE ProductGroup = ? ORDER BY Pkey"),
                 { tiz::Value(static_cast<long long>(assembly)) } };
    }

    std::optional<Stored> read(db::Connection &connection, std::int64_t assembly)
    {
        const db::BatchStep query = storedRead(assembly);
        db::Statement rows = connection.prepare(query.sql, db::Connection::StatementUse::Once);
        // A failure to prepare or to run gives nullopt, never a partial result.
        if (!rows.isValid() || !rows.exec(query.values))
            return std::nullopt;
        Stored stored;
        while (rows.next()) {
            stored.keys.push_back(rows.value(0).toInteger());
            stored.rows.push_back({ std::int64_t(Module1::NumOrZero(rows.value(1))),
                                    Module1::NumOrZero(rows.value(2)) });
        }
        // A failure while stepping also throws away the rows read so far.
        if (rows.failed())
            return std::nullopt;
        return stored;
    }

    std::vector<db::BatchStep> writeSteps(std::int64_t assembly, const Stored &stored,
                                          const std::vector<CompositionRow> &rows)
    {
        const tiz::Value group(static_cast<long long>(assembly));
        std::vector<db::BatchStep> steps;
        size_t i = 0;
        // The i-th row overwrites the i-th stored key: 3 keys and 5 rows give 3 UPDATEs and 2
        // INSERTs, and 5 keys and 3 rows give 3 UPDATEs and 2 DELETEs.
        for (; i < rows.size(); ++i) {
            // A quantity keeps its column's places.
            QList<tiz::Value> values { group, tiz::Value(static_cast<long long>(rows[i].component)),
                                       schema::StoredNumber::bound(QStringLiteral("ProductSet"),
                                                                   QStringLiteral("Quantity"), rows[i].quantity) };
            if (i < stored.keys.size()) {
                values << tiz::Value(static_cast<long long>(stored.keys[i]));
                steps.push_back({ QStringLiteral("UPDATE ProductSet SET ProductGroup = ?, Component = ?,"
                                                 " Quantity = ? WHERE Pkey = ?"),
                                  values });
            } else {
                steps.push_back({ QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity)"
                                                 " VALUES (?, ?, ?)"),
                                  values });
            }
        }
        // Stored keys left over after the last new row are deleted.
        for (; i < stored.keys.size(); ++i)
            steps.push_back({ QStringLiteral("DELETE FROM ProductSet WHERE Pkey = ?"),
                              { tiz::Value(static_cast<long long>(stored.keys[i])) } });
        return steps;
    }

}  // namespace AssemblyComposition

}  // namespace tiz::documents
