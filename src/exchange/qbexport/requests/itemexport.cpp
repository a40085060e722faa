#include "exchange/qbexport/requests/itemexport.h"

#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "exchange/records/item.h"
#include "exchange/processor/linklost.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/itemrequests.h"
#include "exchange/qbexport/requests/listexports.h"
#include "exchange/qbexport/answers/quietquery.h"
#include "exchange/qbexport/runs/runlog.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QHash>

namespace modQuickBooks {

namespace itemexport_detail {

    constexpr int kFirstKindLeftAlone = 5; // kinds from here on are not modified
    constexpr int kGroupKind = 7;
    constexpr int kAssemblyKind = 12;
    const QString kLineEnd = QStringLiteral("\r\n");

    struct StockRow
    {
        std::int32_t key;
        QString fullName;
        QString listId;
        std::optional<int> prodType; // none for Null
    };

    QList<StockRow> selectedItems(tiz::db::Connection &connection, const qb::ItemSelection &selection)
    {
        QString sql = QStringLiteral("SELECT CustomerKey, FullName, ListID, ProdType FROM Stock");
        if (!selection.condition.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + selection.condition;
        // Plain items first, then assemblies, groups last; componentsFirst
        // then puts each item after what it needs.
        sql += QStringLiteral(" ORDER BY CASE ProdType WHEN %1 THEN 1 WHEN %2 THEN 2 ELSE 0 END, FullName")
                   .arg(kAssemblyKind)
                   .arg(kGroupKind);
        tiz::db::Statement rows = connection.prepare(sql, tiz::db::Connection::StatementUse::Once);
        if (!rows.exec(selection.values))
            throw qb::ExportFailure::reading(connection, QStringLiteral("Stock"));
        QList<StockRow> items;
        while (rows.next()) {
            const tiz::Value type = rows.value(3);
            items.append({ std::int32_t(Module1::NumOrZero(Module1::FieldNum(rows.value(0)))),
                Module1::FieldText(rows.value(1)).toText(), Module1::FieldText(rows.value(2)).toText(),
                type.isEmptyOrNull() ? std::nullopt : std::optional<int>(int(Module1::NumOrZero(type))) });
        }
        if (rows.failed())
            throw qb::ExportFailure::reading(connection, QStringLiteral("Stock"));
        return items;
    }

    // What each selected item needs QuickBooks to hold before it is added:
    // its components (a group's or an assembly's) and its parent, by key.
    QHash<std::int32_t, QList<std::int32_t>> dependencies(
        tiz::db::Connection &connection, const QHash<std::int32_t, qsizetype> &selected)
    {
        QHash<std::int32_t, QList<std::int32_t>> needs;
        const std::pair<const char *, const char *> reads[] = {
            { "SELECT ProductGroup, Component FROM ProductSet", "ProductSet" },
            { "SELECT ProductKey, Parent FROM Product WHERE Parent > 0", "Product" },
        };
        for (const auto &[sql, table] : reads) {
            tiz::db::Statement rows
                = connection.prepare(QLatin1String(sql), tiz::db::Connection::StatementUse::Once);
            if (!rows.exec({}))
                throw qb::ExportFailure::reading(connection, QLatin1String(table));
            while (rows.next()) {
                const auto item = std::int32_t(Module1::NumOrZero(rows.value(0)));
                const auto needed = std::int32_t(Module1::NumOrZero(rows.value(1)));
                if (item != needed && selected.contains(item) && selected.contains(needed))
                    needs[item].append(needed);
            }
            if (rows.failed())
                throw qb::ExportFailure::reading(connection, QLatin1String(table));
        }
        return needs;
    }

    // QuickBooks refuses an item naming a component or a parent it does not
    // hold yet, and an assembly may be built from assemblies at any depth:
    // every item goes after what it needs, otherwise in the given order. A
    // loop of components is broken where it closes (QuickBooks refuses one
    // of them, and says so).
    QList<StockRow> componentsFirst(tiz::db::Connection &connection, const QList<StockRow> &items)
    {
        QHash<std::int32_t, qsizetype> positions;
        for (qsizetype i = 0; i < items.size(); ++i)
            positions.insert(items[i].key, i);
        const QHash<std::int32_t, QList<std::int32_t>> needs = dependencies(connection, positions);
        if (needs.isEmpty())
            return items;
        enum class Visit { NotYet, Open, Done };
        QList<Visit> visits(items.size(), Visit::NotYet);
        QList<StockRow> ordered;
        ordered.reserve(items.size());
        struct Step
        {
            qsizetype item;
            qsizetype nextNeed;
        };
        QList<Step> path; // walked without recursion: a chain may be long
        for (qsizetype start = 0; start < items.size(); ++start) {
            if (visits[start] != Visit::NotYet)
                continue;
            visits[start] = Visit::Open;
            path.append({ start, 0 });
            while (!path.isEmpty()) {
                const qsizetype item = path.last().item;
                const auto found = needs.constFind(items[item].key);
                if (found != needs.cend() && path.last().nextNeed < found->size()) {
                    const QList<std::int32_t> &itemNeeds = *found;
                    const qsizetype needed = positions.value(itemNeeds[path.last().nextNeed++]);
                    if (visits[needed] == Visit::NotYet) {
                        visits[needed] = Visit::Open;
                        path.append({ needed, 0 });
                    }
                    continue;
                }
                visits[item] = Visit::Done;
                ordered.append(items[item]);
                path.removeLast();
            }
        }
        return ordered;
    }

    // QuickBooks' items by ListID and by name, indexed once per answer; the
    // name of an item is its FullName, or its Name when that is blank.
    class HeldItems
    {
    public:
        HeldItems()
        {
            if (!QbItems)
                return;
            for (int position = QbItems->count(); position >= 1; --position) { // the first one wins
                const qb::Item &item = *QbItems->item(position);
                const QString fullName = item[qb::Item::FullName].trimmed();
                m_byListId.insert(item[qb::Item::ListID], position);
                m_byName.insert((fullName.isEmpty() ? item[qb::Item::Name] : fullName).trimmed().toUpper(),
                    position);
            }
        }
        // The first item matching the row by ListID or by name; 0 for none.
        int match(const StockRow &row) const
        {
            if (row.listId.trimmed().isEmpty() && row.fullName.trimmed().isEmpty())
                return 0;
            const int byId = row.listId.isEmpty() ? 0 : m_byListId.value(row.listId);
            const int byName = m_byName.value(row.fullName.trimmed().toUpper());
            if (byId == 0 || byName == 0)
                return std::max(byId, byName);
            return std::min(byId, byName);
        }

    private:
        QHash<QString, int> m_byListId;
        QHash<QString, int> m_byName;
    };

    QString typeConflict(const StockRow &row, const QString &localElement, const QString &heldType)
    {
        const QString local = localElement.size() < 6 ? QStringLiteral("<Empty>") : localElement.mid(4);
        const QString held = heldType.size() <= 8 ? QStringLiteral("<Empty>") : heldType.mid(4).chopped(3);
        return QStringLiteral("Type of the item '") + row.fullName + QStringLiteral("'  '") + local
            + QStringLiteral("' differs from type '") + held
            + QStringLiteral("' in the QuickBooks. You should set such type or change item name and "
                             "repeat export procedure.");
    }

    bool askToGoOn(const QString &prompt)
    {
        return Module1::AskYesNo(prompt, QStringLiteral("Export"));
    }

    struct Run
    {
        tiz::db::Connection &connection;
        bool collect;
        int added = 0;
        int updated = 0;
        QString collected;

        void report(const QString &line) { collected += line + kLineEnd; }

        // False when the user chose to stop.
        bool add(const StockRow &row)
        {
            AddResult result = AddFailed;
            QString reason;
            try {
                result = AddItem(connection, row.key);
            } catch (const qb::ExportFailure &failure) {
                reason = failure.description();
            }
            if (result == AddDone)
                ++added;
            else
                qb::RunLog::itemLeftOut(row.fullName); // QuickBooks lacks it: its invoices are left out too
            // Not sent: the report has said why, naming the item by its code
            // where it has no name; asking again would name nothing.
            if (result != AddFailed)
                return true;
            if (collect) {
                report(QStringLiteral("Problem with exporting of the item: ") + row.fullName
                    + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')'));
                return true;
            }
            if (!reason.isEmpty())
                tiz::ui::msgBox(reason, tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Export"));
            return askToGoOn(QStringLiteral("You have problem with exporting of the item ") + row.fullName
                + QStringLiteral(".Do you want to continue export process?"));
        }

        bool modify(const StockRow &row, const qb::Item &held)
        {
            int result = ModifyFailed;
            try {
                result = ModifyItem(connection, held, row.key);
            } catch (const qb::ExportFailure &failure) {
                tiz::ui::msgBox(failure.description(), tiz::ui::vbOKOnly | tiz::ui::vbExclamation,
                    QStringLiteral("Export"));
            }
            if (result == ModifyDone)
                ++updated;
            if (result != ModifyFailed)
                return true;
            return askToGoOn(QStringLiteral("You have problem with export of the item ") + row.fullName
                + QStringLiteral(".Do you want to continue export process?"));
        }

        // False when the user chose to stop.
        bool exportItem(const StockRow &row, const HeldItems &heldItems)
        {
            const int position = heldItems.match(row);
            if (position == 0)
                return add(row);
            const qb::Item &held = *QbItems->item(position);
            const QString localElement = ItemElementName(row.prodType.value_or(0));
            if (held[qb::Item::ItemType] != localElement + QStringLiteral("Ret")) {
                const QString text = typeConflict(row, localElement, held[qb::Item::ItemType]);
                if (collect)
                    report(text);
                else
                    tiz::ui::msgBox(text, tiz::ui::vbOKOnly);
                return true;
            }
            if (!row.prodType || *row.prodType >= kFirstKindLeftAlone)
                return true;
            return modify(row, held);
        }
    };

    // The walk of ExportItems; items and done tell how far it came.
    QString exportSelected(Run &run, const qb::ItemSelection &selection, QList<StockRow> &items, qsizetype &done)
    {
        tiz::db::Connection &connection = run.connection;
        const bool collect = run.collect;
        ExportPaymentMethods(connection);
        ExportSalesTaxCodes(connection);
        items = componentsFirst(connection, selectedItems(connection, selection));
        if (items.isEmpty())
            return {};
        if (const std::optional<QString> failure = qb::readQueryQuietly(4)) {
            tiz::ui::msgBox(QStringLiteral("The items of QuickBooks could not be read, so none were exported: ")
                    + *failure,
                tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Export"));
            return {};
        }
        const HeldItems heldItems;
        for (done = 0; done < items.size(); ++done)
            if (!run.exportItem(items[done], heldItems))
                break;
        const QString summary = QStringLiteral("Added new %1 items and updated %2 items.").arg(run.added).arg(run.updated);
        if (collect)
            return run.collected + summary;
        tiz::ui::msgBox(summary, tiz::ui::vbOKOnly);
        return {};
    }

    // What an export whose link was lost had done with the items: the counts,
    // then the items from the one it was at on.
    QString unsentItems(const Run &run, const QList<StockRow> &items, qsizetype done)
    {
        if (items.isEmpty())
            return QStringLiteral("No items were sent.");
        const QString sent = QStringLiteral("Added new %1 items and updated %2 items").arg(run.added).arg(run.updated);
        if (done >= items.size())
            return sent + u'.';
        return QStringLiteral("%1; %2 of the %3 items were not sent, from \"%4\" on.")
            .arg(sent)
            .arg(items.size() - done)
            .arg(items.size())
            .arg(items[done].fullName);
    }

} // namespace itemexport_detail

QString ExportItems(tiz::db::Connection &connection, const qb::ItemSelection &selection, bool collect)
{
    using namespace itemexport_detail;
    Run run { connection, collect, 0, 0, {} };
    QList<StockRow> items;
    qsizetype done = 0;
    try {
        return exportSelected(run, selection, items, done);
    } catch (qb::LinkLost &lost) {
        lost.note(unsentItems(run, items, done));
        throw;
    }
}

} // namespace modQuickBooks
