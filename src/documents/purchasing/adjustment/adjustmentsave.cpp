#include "documents/purchasing/adjustment/adjustmentsave.h"

#include "core/connection/companysettings.h"
#include "core/settings/globals.h"
#include "core/values/fieldvalues.h"
#include "core/numbering/numbering.h"
#include "core/stock/itemcosts.h"
#include "core/stock/itemkeyset.h"
#include "core/stock/linelocation.h"
#include "core/stock/itemrowslock.h"
#include "core/windows/waitcursor.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/saverefusals.h"
#include "documents/frame/save/savesteps.h"
#include "documents/frame/save/numbers/receivernumbers.h"
#include "documents/purchasing/adjustment/adjustmentdifferences.h"
#include "documents/purchasing/adjustment/adjustmentnames.h"
#include "documents/purchasing/adjustment/deletedadjustment.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <set>
#include <stdexcept>

namespace tiz::documents {

namespace adjustmentsave_detail {

    // The ReceiverDetail columns an adjustment writes. The first eight stand
    // where the line rewrite expects the columns every line table has.
    enum Column {
        ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey, ReceiverNomer,
        ToDayReceiv, ReceivPrice, Costs, Received, POrdKey, POrdDetKey, ItemType, Warehouse, Customer, ColumnCount
    };

    const LineColumns &adjustmentColumns()
    {
        static const LineColumns columns { "RecDetKey",
                                           { "ProductCode", "Description", "Taxable", "Quantity", "UnitPrice",
                                             "Extention", "ProductKey", "ReceiverNomer", "ToDayReceiv", "ReceivPrice",
                                             "Costs", "Received", "POrdKey", "POrdDetKey", "ItemType", "Warehouse",
                                             "Customer" } };
        return columns;
    }

    double numberOf(const tiz::Value &value)
    {
        return Module1::NumOrZero(Module1::FieldNum(value));
    }

    // A key or kind for a whole-number column.
    tiz::Value wholeOf(const tiz::Value &value)
    {
        return tiz::Value(static_cast<long long>(numberOf(value)));
    }

}  // namespace adjustmentsave_detail

AdjustmentSave::AdjustmentSave(frmAdjust &editor) : m_editor(editor) {}

bool AdjustmentSave::run()
{
    frmAdjust &e = m_editor;
    // An adjustment that did not load whole is never written.
    if (e.loadFailed() || !e.isLoaded() || !e.rs.isOpen() || !e.rsD.isOpen() || !e.readAllItems())
        return false;
    // A save whose answer never came is looked for first: it is not stored twice.
    const PendingSave::Step before = settlePending(false);
    if (before != PendingSave::Step::GoOn)
        return before == PendingSave::Step::Stored;
    if (!refusals().numberPresent())
        return false;
    if (!e.commitHeaderBoxes())
        return refusals().stop(false);
    if (!numberFree())
        return false;
    // The number stored: drawn anew when another clerk took it meanwhile.
    QString number = Module1::FieldText(e.header(QStringLiteral("ReceiverNomer"))).toText();
    SaveSteps::Attempt attempt;
    const int decimals = Module1::gAmountDecimals;
    {
        Module1::WaitCursor hourglass;
        stamp();
        if (store(number, attempt.key, attempt.refused)) {
            takeStored(attempt.key, number);
            tellDrawn(number);
            return true;
        }
        attempt.unanswered = m_pending.keepIfUnanswered(e.connection(), QStringLiteral("Receiver"),
                                                        QStringLiteral("ReceiverKey"), attempt.key, number, e.pbNew,
                                                        e.header(QStringLiteral("DateEdit")));
    }
    if (attempt.unanswered)
        return settlePending(true) == PendingSave::Step::Stored;
    // The stock moved since the window read it: the clerk decides on the
    // count at the stock as it is now, or nothing is stored.
    if (m_moved && !m_moved->moved().empty()) {
        const CountedStock moved = std::move(*m_moved);
        m_moved.reset();
        if (ui::msgBox(moved.question(), ui::vbYesNo | ui::vbQuestion, QStringLiteral("Adjustment")) != ui::vbYes) {
            m_draws.clear();
            return false;
        }
        moved.showIn(e.rsD);
        e.RecalcAdjustment();
        return run();
    }
    // Taken by a save that ended while this one's writes were under way
    // (found under the lock, after the header's look): the next is drawn and
    // the save made again, as the clerk pressed it.
    if (attempt.refused && drawAgain(number))
        return run();
    m_draws.clear();
    // The company's amount decimals changed under the save: the values are
    // taken at them, for the user to look over, and the next save stores
    // the total and the rows alike.
    if (Module1::gAmountDecimals != decimals)
        e.RecalcAdjustment();
    // Another clerk deleted the adjustment: what was typed stays, to be
    // stored as a new adjustment.
    if (DeletedAdjustment deleted(e); !attempt.refused && deleted.isGone()) {
        ui::msgBox(DeletedAdjustment::message());
        deleted.keepAsNew();
        return false;
    }
    return refusals().stop(attempt.refused);
}

// The adjustment is stored: the window closes on it.
void AdjustmentSave::takeStored(std::int64_t key, const QString &number)
{
    frmAdjust &e = m_editor;
    e.pbReceiverKey = key;
    e.pbReceiverNomer = number;
    // Every later write names the rows stored now, under the number they
    // took (drawn anew, perhaps); a count's differences stand as stored,
    // as when the adjustment is opened again: its stock now counts them.
    e.m_loadedNumber = number;
    e.m_counting = false;
    e.pbNew = false;
    e.SetChanged(false);
    e.pbNeedSave = true;
}

// Looks whether the save whose commit got no answer stored the adjustment
// (see PendingSave); while that is not known it stays to be saved.
PendingSave::Step AdjustmentSave::settlePending(bool rightAfterSave)
{
    return m_pending.settle(
        m_editor.connection(), rightAfterSave,
        [this](std::int64_t key, const QString &number) { takeStored(key, number); },
        [this] { m_editor.SetChanged(true); });
}

// Before anything is written: a number taken is refused at once, unless the
// program proposed it (a receipt took it since): the next is drawn. The
// check that counts runs again under the lock.
bool AdjustmentSave::numberFree()
{
    frmAdjust &e = m_editor;
    QString number = Module1::FieldText(e.header(QStringLiteral("ReceiverNomer"))).toText();
    if (isReservedReceiverNumber(number))
        return refusals().stop(true);
    DocumentNumbers numbers(e.connection(), receiverNumberedTable(false));
    const std::int64_t ownKey = e.pbNew ? 0 : e.pbReceiverKey;
    std::optional<bool> taken = numbers.takenByOther(number, ownKey);
    while (taken && *taken && drawAgain(number)) {
        number = e.m_proposedNumber;
        taken = numbers.takenByOther(number, ownKey);
    }
    if (!taken || *taken)
        m_draws.clear();
    return refusals().numberFree(taken);
}

// The number is the one the program proposed, untouched by the clerk, and a
// receipt or another adjustment took it: the next is drawn past it and
// shown. False when the number was typed or no other could be drawn.
bool AdjustmentSave::drawAgain(const QString &taken)
{
    frmAdjust &e = m_editor;
    if (!e.pbNew)
        return false;
    const std::optional<QString> next = m_draws.drawPast(taken, e.m_proposedNumber, [&e](const QString &past) {
        return Module1::NextNumberPast(e.connection(), &Module1::NextReceiverNumber, past);
    });
    if (!next)
        return false;
    e.setHeader(QStringLiteral("ReceiverNomer"), *next);
    e.txtFields[1]->setText(*next);
    e.m_proposedNumber = *next;
    return true;
}

void AdjustmentSave::tellDrawn(const QString &number)
{
    const QString drawn = m_draws.storedMessage(QStringLiteral("adjustment"), number);
    if (!drawn.isEmpty())
        ui::msgBox(drawn, ui::vbOKOnly | ui::vbInformation);
}

SaveRefusals AdjustmentSave::refusals() const
{
    const QString taken = m_editor.pbNew ? QStringLiteral("Sorry, but this Item Adjustment Number already exists.")
                                         : QStringLiteral("Sorry, but this Adjustment Number already exists.");
    return SaveRefusals(m_editor.connection(), m_editor.txtFields[1],
                        { QStringLiteral("You must enter a Adjustment Number"), taken,
                          QStringLiteral("Adjustment Number"), QStringLiteral("The adjustment could not be saved."),
                          SaveRefusals::conflictText(QStringLiteral("adjustment")) },
                        [this] { m_editor.SetChanged(true); });
}

void AdjustmentSave::stamp()
{
    frmAdjust &e = m_editor;
    e.setHeader(QStringLiteral("TxnType"), tiz::Value(4));
    e.setHeader(QStringLiteral("UserKey"), tiz::Value(Module1::gUserKey));
    e.setHeader(QStringLiteral("DateEdit"), tiz::Value(ui::clock().now()));
}

// One row per item whose difference is a number other than 0, at the
// item's cost. A count over every location is stored at the company's own
// location, as every other save stores a line of no location.
LineRewrite AdjustmentSave::rows(const QString &number) const
{
    using namespace adjustmentsave_detail;
    frmAdjust &e = m_editor;
    // An empty rewrite over the adjustment's columns; the rows follow.
    LineRewrite rewrite = LineRewrite::fromGrid(db::Recordset(), LineHeader(), adjustmentColumns());
    const db::Recordset &items = e.rsD;
    const int key = items.fieldIndex(QStringLiteral("ProductKey"));
    const int name = items.fieldIndex(QStringLiteral("FullName"));
    const int description = items.fieldIndex(QStringLiteral("InvDescription"));
    const int cost = items.fieldIndex(QStringLiteral("YourCost"));
    const int type = items.fieldIndex(QStringLiteral("ProdType"));
    const int differences = items.fieldIndex(QStringLiteral("Difference"));
    const tiz::Value location = wholeOf(e.header(QStringLiteral("Warehouse")));
    const tiz::Value warehouse = core::LineLocation::stored(location);
    const tiz::Value customer = wholeOf(e.header(QStringLiteral("TermsKey")));
    for (int row = 0; row < items.recordCount(); ++row) {
        const double difference = AdjustmentDifferences::differenceOf(items.valueRefAt(row, differences));
        if (difference == 0)
            continue;
        const tiz::Value price(numberOf(items.valueRefAt(row, cost)));
        LineRewrite::Line line(ColumnCount);
        line[ProductCode] = Module1::FieldText(items.valueRefAt(row, name));
        line[Description] = Module1::FieldText(items.valueRefAt(row, description));
        line[Taxable] = QStringLiteral("N");
        line[Quantity] = tiz::Value(0.0);
        line[UnitPrice] = price;
        line[Extention] = tiz::Value(AdjustmentDifferences::valueOf(difference, price.toDouble()).toDouble());
        line[ProductKey] = wholeOf(items.valueRefAt(row, key));
        line[ReceiverNomer] = number;
        line[ToDayReceiv] = tiz::Value(difference);
        line[ReceivPrice] = price;
        line[Costs] = price;
        line[Received] = tiz::Value(0.0);
        line[POrdKey] = tiz::Value(0);
        line[POrdDetKey] = tiz::Value(0);
        line[ItemType] = wholeOf(items.valueRefAt(row, type));
        line[Warehouse] = warehouse;
        line[Customer] = customer;
        rewrite.lines().push_back(std::move(line));
    }
    return rewrite;
}

// The items the adjustment writes, held before anything else in its
// transaction, as every writer of an item's stock or cost holds them. A
// count reads its items' stock under that hold (m_moved); a stored
// adjustment's differences stand as typed, and the items of the rows it
// replaces are held with those it writes. The adjustment's number is
// held ahead of its items, as every save holds its number before the items
// it writes: a save waiting for the number then holds no item another
// waits for.
bool AdjustmentSave::holdItems(const QString &number)
{
    frmAdjust &e = m_editor;
    db::Connection &connection = e.connection();
    const std::vector<db::BatchStep> numberHold
        = DocumentNumbers(connection, receiverNumberedTable(false)).newNumberHold(number);
    if (e.isCounting()) {
        m_moved.emplace(e.rsD, std::int32_t(adjustmentsave_detail::numberOf(e.header(QStringLiteral("Warehouse")))));
        return m_moved->readUnderLock(connection, numberHold);
    }
    const db::Recordset &items = e.rsD;
    const int key = items.fieldIndex(QStringLiteral("ProductKey"));
    const int differences = items.fieldIndex(QStringLiteral("Difference"));
    std::vector<std::int64_t> keys;
    for (int row = 0; row < items.recordCount(); ++row)
        if (AdjustmentDifferences::differenceOf(items.valueRefAt(row, differences)) != 0)
            keys.push_back(static_cast<std::int64_t>(adjustmentsave_detail::numberOf(items.valueRefAt(row, key))));
    std::vector<db::BatchStep> hold
        = e.pbNew ? core::ItemRowsLock::of(connection.engine(), core::ItemKeySet(keys))
                  : core::ItemRowsLock::of(connection.engine(), core::ItemKeySet(keys),
                                           QStringLiteral("SELECT ProductKey FROM ReceiverDetail WHERE ReceiverNomer = ?"),
                                           { tiz::Value(e.loadedNumber()) });
    // A new adjustment's header holds its number when no item goes ahead.
    if (hold.empty() && e.pbNew)
        return true;
    hold.insert(hold.begin(), numberHold.begin(), numberHold.end());
    if (hold.empty())
        return true;
    return connection.executeBatch(hold);
}

// One transaction: the items' hold, the header, then the rows, then the
// lock and the number's check, so other clerks' saves wait only a few
// round trips.
bool AdjustmentSave::store(QString &number, std::int64_t &newKey, bool &refused)
{
    frmAdjust &e = m_editor;
    db::Connection &connection = e.connection();
    m_moved.reset();
    return SaveSteps::guarded(connection, [&] {
        LineRewrite lines = rows(number);
        // Read before the header row is written: written, it reads as stored.
        const AdjustmentNames names(e, lines);
        db::Transaction transaction(connection);
        if (!transaction.isActive() || !holdItems(number))
            return false;
        if (m_moved && !m_moved->moved().empty())
            return false;
        if (!writeHeader(number, lines, refused))
            return false;
        newKey = Module1::FieldNum(e.header(QStringLiteral("ReceiverKey"))).toInteger();
        const std::optional<QString> stored = e.pbNew ? std::nullopt : std::optional<QString>(e.loadedNumber());
        if (!lines.write(connection, QStringLiteral("ReceiverDetail"), stored))
            return false;
        // What the header and the lines name is locked at the head of the
        // number's batch; the items' costs follow, in the same exchange.
        std::vector<db::BatchStep> lock;
        names.sendWith(lock, connection.engine());
        for (db::BatchStep &step : costs(lines))
            lock.push_back(std::move(step));
        const DocumentNumbers::Claim claim
            = DocumentNumbers(connection, receiverNumberedTable(false)).claim(number, newKey, false, std::move(lock));
        if (claim == DocumentNumbers::Claim::Failed || !names.allThere(connection))
            return false;
        if (claim != DocumentNumbers::Claim::Free) {
            refused = claim == DocumentNumbers::Claim::Taken;
            return false;
        }
        return transaction.commit();
    });
}

// The items whose rows the save wrote, and those of the rows it replaced or
// took off, take the cost and prices all their rows give now, as after a
// receipt: a difference at a cost of its own counts in the item's average.
// The save holds them already (holdItems()).
std::vector<db::BatchStep> AdjustmentSave::costs(const LineRewrite &lines) const
{
    using namespace adjustmentsave_detail;
    std::set<std::int64_t> items = lines.previousKeysIn(ProductKey);
    for (const LineRewrite::Line &line : lines.lines())
        if (const auto key = std::int64_t(numberOf(line[ProductKey])); key > 0)
            items.insert(key);
    return core::ItemCosts::fromRows(m_editor.connection().engine(), { items.begin(), items.end() });
}

// The header's row. A new adjustment's number is looked at again as the row
// is written, before its rows name it: a receipt or another adjustment may
// have been stored under it since the check before the save. A number the
// window proposed is then replaced by the next free one in the header row
// alone, and the rows go once, under the number they keep.
bool AdjustmentSave::writeHeader(QString &number, LineRewrite &lines, bool &refused)
{
    frmAdjust &e = m_editor;
    if (!e.pbNew)
        return e.rs.update();
    const QString checked = number;
    const DocumentNumbers::Claim claim
        = DocumentNumbers(e.connection(), receiverNumberedTable(false))
              .writeNewHeader(e.rs, QStringLiteral("ReceiverKey"), number, [this](const QString &taken) {
                  return drawAgain(taken) ? std::optional<QString>(m_editor.m_proposedNumber) : std::nullopt;
              });
    refused = claim == DocumentNumbers::Claim::Taken;
    if (claim != DocumentNumbers::Claim::Free)
        return false;
    if (number != checked)
        lines.renumber(number);
    return true;
}

}  // namespace tiz::documents
