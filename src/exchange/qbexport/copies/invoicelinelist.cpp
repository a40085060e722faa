#include "exchange/qbexport/copies/invoicelinelist.h"

#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/requests/invoicetextwriter.h"

namespace qb {

namespace invoicelinelist_detail {

    void writeItem(InvoiceTextWriter &writer, const LineValues &values, QLatin1StringView element)
    {
        writer.open(element);
        if (!values.listId.isEmpty())
            writer.text(QLatin1StringView("ListID"), values.listId);
        else
            writer.text(QLatin1StringView("FullName"), values.name);
        writer.close();
    }

    void writeNumber(InvoiceTextWriter &writer, QLatin1StringView element, double value)
    {
        writer.text(element, LineValues::numberText(value));
    }

    // A line left as it was added, before anything was typed in it: it
    // bills nothing, and QuickBooks is not sent an empty line for it.
    bool holdsNothing(const LineValues &line)
    {
        return line.listId.isEmpty() && line.name.trimmed().isEmpty() && line.description.trimmed().isEmpty()
            && line.quantity == 0 && line.rate == 0
            && line.itemType != LineValues::kGroupHead && line.itemType != LineValues::kSubtotalLine;
    }

} // namespace invoicelinelist_detail

InvoiceLineList::InvoiceLineList(
    const QList<ExportRow> &details, const InvoiceBaseline &baseline, const InvoiceBaseline &current)
    : m_details(details)
    , m_baseline(&baseline)
    , m_current(&current)
{
    readEntries();
}

InvoiceLineList::InvoiceLineList(const QList<ExportRow> &details)
    : m_details(details)
{
    readEntries();
}

void InvoiceLineList::readEntries()
{
    for (const ExportRow &detail : m_details)
        m_values.append(LineValues::of(detail));
    for (int row = 0; row < m_values.size(); ++row) {
        const int type = m_values[row].itemType;
        if (type == LineValues::kGroupEnd)
            continue; // a closing line without its group: QuickBooks makes them
        LocalEntry entry;
        entry.row = row;
        if (type == LineValues::kGroupHead) {
            entry.group = true;
            int next = row + 1;
            for (; next < m_values.size(); ++next) {
                const int nextType = m_values[next].itemType;
                if (nextType == LineValues::kGroupHead)
                    break;
                if (nextType == LineValues::kGroupEnd) {
                    entry.closingRow = next;
                    ++next;
                    break;
                }
                entry.components.append(next);
            }
            row = next - 1;
        }
        m_entries.append(entry);
    }
}

QString InvoiceLineList::lineId(int row) const
{
    return m_details[row].text("TxnLineID");
}

void InvoiceLineList::writeTaxCode(InvoiceTextWriter &writer, const LineValues &line) const
{
    const QString &name = line.taxable ? m_taxCodes.taxable : m_taxCodes.nonTaxable;
    if (name.isEmpty())
        throw ExportFailure(QStringLiteral("The line \"%1\" is %2 here, and no sales tax code of QuickBooks that is %2 "
                                           "is known: import the sales tax codes from QuickBooks first.")
                                .arg(line.code, line.taxable ? QStringLiteral("taxable") : QStringLiteral("not taxable")));
    writer.open(QLatin1StringView("SalesTaxCodeRef"));
    writer.text(QLatin1StringView("FullName"), name);
    writer.close();
}

void InvoiceLineList::appendAdd(InvoiceTextWriter &writer)
{
    for (const LocalEntry &entry : m_entries) {
        const LineValues &values = m_values[entry.row];
        if (entry.group && values.hasItem()) {
            writer.open(QLatin1StringView("InvoiceLineGroupAdd"));
            invoicelinelist_detail::writeItem(writer, values, QLatin1StringView("ItemGroupRef"));
            if (values.quantity != 0)
                invoicelinelist_detail::writeNumber(writer, QLatin1StringView("Quantity"), values.quantity);
            writer.close();
            m_sent.append({ entry.row, true, entry.closingRow, entry.components, true });
            continue;
        }
        // A group without its group item cannot be laid out by QuickBooks:
        // its components go as lines of their own.
        QList<int> rows { entry.row };
        if (entry.group)
            rows = entry.components;
        for (const int row : rows) {
            const LineValues &line = m_values[row];
            if (invoicelinelist_detail::holdsNothing(line))
                continue;
            writer.open(QLatin1StringView("InvoiceLineAdd"));
            if (line.hasItem())
                invoicelinelist_detail::writeItem(writer, line, QLatin1StringView("ItemRef"));
            if (!line.description.isEmpty())
                writer.text(QLatin1StringView("Desc"), line.description);
            if (line.takesQuantity())
                invoicelinelist_detail::writeNumber(writer, QLatin1StringView("Quantity"), line.quantity);
            if (line.takesRate())
                invoicelinelist_detail::writeNumber(writer, line.rateElement(), line.rate);
            if (changesOf(row, nullptr).taxCode)
                writeTaxCode(writer, line);
            writer.close();
            m_sent.append({ row, false, -1, {}, false });
        }
    }
}

const CopiedLine *InvoiceLineList::heldLine(int row, bool groupHead, const QString &group) const
{
    const QString id = lineId(row);
    const CopiedLine *held = m_baseline->line(id);
    const CopiedLine *current = m_current->line(id);
    if (!held || !current || held->groupHead != groupHead || held->group != group)
        return nullptr;
    return held;
}

InvoiceLineList::LineChanges InvoiceLineList::changesOf(int row, const CopiedLine *held) const
{
    const LineValues &local = m_values[row];
    LineChanges changes;
    changes.item = held ? m_baseline->itemDiffers(local, *held) : local.hasItem();
    // A description empty here goes only where it was emptied here: one this
    // program never held (a component QuickBooks laid out, a line typed
    // without one) would clear the one QuickBooks holds.
    if (!local.description.isEmpty())
        changes.description = !held || m_baseline->descriptionDiffers(local, *held);
    else
        changes.description = held && held->descriptionHeldHere && !held->description.isEmpty();
    if (held) {
        changes.quantity = local.takesQuantity() && local.quantity != held->quantity;
        changes.rate = local.takesRate() && local.rate != held->rate;
    } else {
        // A new line of an item carries its quantity and rate, 0 too:
        // QuickBooks would fill the item's own. A discount line takes no
        // quantity, a subtotal line neither.
        changes.quantity = local.takesQuantity() && (local.hasItem() || local.quantity != 0);
        changes.rate = local.takesRate() && (local.hasItem() || local.rate != 0);
    }
    // QuickBooks taxes a new line as its item's code says, and keeps a held
    // line's code: a line taxed otherwise here goes with its own.
    if (local.takesTaxCode() && local.taxabilityStated) {
        if (held)
            changes.taxCode = held->taxable >= 0 && local.taxable != (held->taxable == 1);
        else
            changes.taxCode = local.hasItem() && local.taxable != local.itemTaxable;
    }
    return changes;
}

// A line QuickBooks deleted since the last exchange, unchanged here since:
// a change made in QuickBooks alone, which the request leaves as it is.
bool InvoiceLineList::deletedInQuickBooksOnly(int row) const
{
    const QString id = lineId(row);
    if (id.isEmpty() || m_current->line(id))
        return false;
    const CopiedLine *held = m_baseline->line(id);
    if (!held)
        return true; // left out before, for the same reason
    const LineChanges changes = changesOf(row, held);
    return !changes.item && !changes.description && !changes.quantity && !changes.rate && !changes.taxCode;
}

int InvoiceLineList::appendModLine(InvoiceTextWriter &writer, int row, const CopiedLine *held)
{
    const LineValues &local = m_values[row];
    const LineChanges changes = changesOf(row, held);
    writer.open(QLatin1StringView("InvoiceLineMod"));
    writer.text(QLatin1StringView("TxnLineID"), held ? held->id : QStringLiteral("-1"));
    if (changes.item)
        invoicelinelist_detail::writeItem(writer, local, QLatin1StringView("ItemRef"));
    if (changes.description)
        writer.text(QLatin1StringView("Desc"), local.description);
    if (changes.quantity)
        invoicelinelist_detail::writeNumber(writer, QLatin1StringView("Quantity"), local.quantity);
    if (changes.rate)
        invoicelinelist_detail::writeNumber(writer, local.rateElement(), local.rate);
    if (changes.taxCode)
        writeTaxCode(writer, local);
    writer.close();
    if (held)
        m_named.insert(held->id);
    // A new line is a change even when it carries nothing.
    return int(changes.item) + int(changes.description) + int(changes.quantity) + int(changes.rate)
        + int(changes.taxCode) + int(!held);
}

// A group QuickBooks deleted goes with its components: it is left out when
// neither it nor any of them changed here.
bool InvoiceLineList::leavesOut(const LocalEntry &entry)
{
    if (!deletedInQuickBooksOnly(entry.row))
        return false;
    for (const int row : entry.components)
        if (!deletedInQuickBooksOnly(row))
            return false;
    leavesOut(entry.row);
    for (const int row : entry.components)
        leavesOut(row);
    return true;
}

// What the last exchange knew of a line left out stays in the copy, so that
// a change made here later is still seen as one.
bool InvoiceLineList::leavesOut(int row)
{
    if (!deletedInQuickBooksOnly(row))
        return false;
    if (const CopiedLine *held = m_baseline->line(lineId(row)))
        m_leftOut.append(*held);
    return true;
}

// A group new to the invoice is named by its item, and QuickBooks lays out
// its components. A group without its group item cannot be laid out:
// QuickBooks would refuse the whole modification, so its components go as
// lines of their own, as an add sends them.
int InvoiceLineList::appendNewGroup(InvoiceTextWriter &writer, const LocalEntry &entry)
{
    const LineValues &head = m_values[entry.row];
    if (!head.hasItem()) {
        int count = 0;
        for (const int row : entry.components) {
            if (leavesOut(row))
                continue;
            count += appendModLine(writer, row, heldLine(row, false, {}));
            m_sent.append({ row, false, -1, {}, false });
        }
        return count;
    }
    writer.open(QLatin1StringView("InvoiceLineGroupMod"));
    writer.text(QLatin1StringView("TxnLineID"), QStringLiteral("-1"));
    invoicelinelist_detail::writeItem(writer, head, QLatin1StringView("ItemGroupRef"));
    if (head.quantity != 0)
        invoicelinelist_detail::writeNumber(writer, QLatin1StringView("Quantity"), head.quantity);
    writer.close();
    m_sent.append({ entry.row, true, entry.closingRow, entry.components, true });
    return 1;
}

// The components of the held group that QuickBooks holds now and the last
// exchange did not know of (added in QuickBooks since), in QuickBooks' order.
QList<const CopiedLine *> InvoiceLineList::addedComponents(const QString &group) const
{
    QList<const CopiedLine *> added;
    if (!m_baseline->isCopy())
        return added;
    for (const CopiedLine &line : m_current->lines())
        if (line.group == group && !m_baseline->line(line.id))
            added.append(&line);
    return added;
}

// A group QuickBooks holds keeps its components by their TxnLineIDs; they
// are named only when one of them changed or was deleted here, and then all
// of them, as QuickBooks drops the components a group modification leaves
// out: the ones added in QuickBooks since the last exchange too, after the
// local ones, as the line list keeps lines of their own added there.
int InvoiceLineList::appendModGroup(InvoiceTextWriter &writer, const LocalEntry &entry)
{
    const CopiedLine *held = heldLine(entry.row, true, {});
    if (!held)
        return appendNewGroup(writer, entry);
    const LineValues &head = m_values[entry.row];
    m_named.insert(held->id);
    writer.open(QLatin1StringView("InvoiceLineGroupMod"));
    writer.text(QLatin1StringView("TxnLineID"), held->id);
    int count = 0;
    if (m_baseline->itemDiffers(head, *held)) {
        invoicelinelist_detail::writeItem(writer, head, QLatin1StringView("ItemGroupRef"));
        ++count;
    }
    if (head.quantity != held->quantity) {
        invoicelinelist_detail::writeNumber(writer, QLatin1StringView("Quantity"), head.quantity);
        ++count;
    }
    // Whether a component changed: written to a scratch writer first, as
    // the components go only when one did.
    InvoiceTextWriter components;
    components.begin();
    QSet<QString> named;
    int componentChanges = 0;
    QList<int> sentComponents;
    for (const int row : entry.components) {
        if (leavesOut(row))
            continue;
        sentComponents.append(row);
        const CopiedLine *component = heldLine(row, false, held->id);
        componentChanges += appendModLine(components, row, component);
        if (component)
            named.insert(component->id);
    }
    for (const CopiedLine &line : m_baseline->lines())
        if (line.group == held->id && !named.contains(line.id) && m_current->line(line.id))
            ++componentChanges; // deleted here
    SentLine sent { entry.row, true, entry.closingRow, heldOrder(entry, held->id), false };
    if (componentChanges > 0) {
        sent.components = sentComponents;
        for (const int row : sentComponents)
            appendModLine(writer, row, heldLine(row, false, held->id));
        for (const CopiedLine *kept : addedComponents(held->id)) {
            writer.open(QLatin1StringView("InvoiceLineMod"));
            writer.text(QLatin1StringView("TxnLineID"), kept->id);
            writer.close();
            sent.components.append(-1);
        }
    }
    writer.close();
    m_sent.append(sent);
    return count + componentChanges;
}

// The group's components as QuickBooks holds them now, by the local rows
// that name them (-1 for one no row names): what QuickBooks answers for a
// group whose components were not sent.
QList<int> InvoiceLineList::heldOrder(const LocalEntry &entry, const QString &group) const
{
    QHash<QString, int> rows;
    for (const int row : entry.components)
        rows.insert(lineId(row), row);
    QList<int> order;
    for (const CopiedLine &line : m_current->lines())
        if (line.group == group)
            order.append(rows.value(line.id, -1));
    return order;
}

// Lines QuickBooks holds that the last exchange did not know of (added in
// QuickBooks since), by the line they follow there ("" for the first).
void InvoiceLineList::findKeptLines()
{
    if (!m_baseline->isCopy())
        return;
    QString after;
    for (const CopiedLine &line : m_current->lines()) {
        if (!line.group.isEmpty())
            continue;
        if (m_baseline->line(line.id))
            after = line.id;
        else
            m_keptAfter[after].append(&line);
    }
}

// They are no change made here: they are named to be kept, in their place,
// as a percent line below one applies to the line above it.
void InvoiceLineList::appendKeptLines(InvoiceTextWriter &writer, const QString &after)
{
    const QList<const CopiedLine *> kept = m_keptAfter.take(after);
    for (const CopiedLine *line : kept) {
        if (m_named.contains(line->id))
            continue;
        writer.open(line->groupHead ? QLatin1StringView("InvoiceLineGroupMod") : QLatin1StringView("InvoiceLineMod"));
        writer.text(QLatin1StringView("TxnLineID"), line->id);
        writer.close();
        m_named.insert(line->id);
        m_sent.append({ -1, line->groupHead, -1, {}, false });
    }
}

int InvoiceLineList::appendMod(InvoiceTextWriter &writer)
{
    findKeptLines();
    appendKeptLines(writer, {});
    int count = 0;
    for (const LocalEntry &entry : m_entries) {
        if (leavesOut(entry))
            continue;
        if (entry.group) {
            count += appendModGroup(writer, entry);
        } else if (lineId(entry.row).isEmpty() && invoicelinelist_detail::holdsNothing(m_values[entry.row])) {
            continue;
        } else {
            count += appendModLine(writer, entry.row, heldLine(entry.row, false, {}));
            m_sent.append({ entry.row, false, -1, {}, false });
        }
        if (const QString id = lineId(entry.row); !id.isEmpty())
            appendKeptLines(writer, id);
    }
    for (const CopiedLine &line : m_baseline->lines())
        if (line.group.isEmpty() && !m_named.contains(line.id) && m_current->line(line.id))
            ++count; // deleted here: the list leaves it out
    // Those after a line deleted here follow the last line, in QuickBooks' order.
    for (const CopiedLine &line : m_current->lines())
        if (m_keptAfter.contains(line.id))
            appendKeptLines(writer, line.id);
    return count;
}

} // namespace qb
