#include "documents/stockmove/stockmovesave.h"

#include "core/connection/companysettings.h"
#include "core/stock/itemcosts.h"
#include "core/stock/linelocation.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "db/storednumber.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/save/salessave.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/prepaymentmove.h"
#include "documents/frame/save/savesteps.h"
#include "documents/stockmove/assemblycomposition.h"
#include "documents/stockmove/assemblycost.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/stockmove/stockmovetotals.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace tiz::documents {

namespace stockmovesave_detail {

    using tiz::Value;

    double headerNumber(const DocumentEditor &editor, const char *column)
    {
        return Module1::NumOrZero(Module1::FieldNum(editor.header(QLatin1String(column))));
    }

    // A number bound for a column as the column keeps it.
    Value kept(const char *table, const char *column, const Value &value)
    {
        return schema::StoredNumber::bound(QLatin1String(table), QLatin1String(column), value);
    }

    double boxNumber(const QLineEdit *box) { return modFunctions::ToDouble(Value(box->text())); }

    // A refusal: its message under the hourglass's normal pointer, the focus on the box.
    bool refuse(QWidget *box, const char *message)
    {
        QApplication::restoreOverrideCursor();
        ui::msgBox(QString::fromLatin1(message));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (box && box->isVisible() && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
        return false;
    }

    bool headerComplete(DocumentEditor &editor)
    {
        const StockMoveHeader &h = *StockMoveHeader::of(editor);
        if (editor.pbManufacture) {
            if (h.txtProductNomer->text().trimmed().isEmpty() || h.assembly().mbAssemblyKey < 1)
                return refuse(h.txtProductNomer, "You must enter the Inventory Assembly name");
            return true;
        }
        // A source combo hidden by the screen template is not asked for.
        if (editor.cmbWarehouse->isVisibleTo(&editor) && editor.cmbWarehouse->currentText().trimmed().isEmpty())
            return refuse(editor.cmbWarehouse, "You must enter the Source Location");
        if (h.cmbWarehouseD->currentText().trimmed().isEmpty())
            return refuse(h.cmbWarehouseD, "You must enter the Destination Location");
        return true;
    }

    void totalsInput(const DocumentEditor &editor, totals::TotalsHeaderInput &input)
    {
        input = StockMoveTotals::input(input, editor.header(QStringLiteral("CalcTax2")),
                                       editor.header(QStringLiteral("TaxShipping2")));
    }

    // Every line is kept out of the sales figures (InvKey -3); a coded line
    // of no kind is an inventory part.
    void prepareLines(DocumentEditor &, LineRewrite &lines)
    {
        const int itemType = lines.columnOf("ItemType");
        const int invKey = lines.columnOf("InvKey");
        for (LineRewrite::Line &line : lines.lines()) {
            const bool coded = !Module1::FieldText(line[LineRewrite::ProductCode]).toText().trimmed().isEmpty();
            if (itemType >= 0 && coded && Module1::NumOrZero(Module1::FieldNum(line[size_t(itemType)])) == 0)
                line[size_t(itemType)] = Value(2);
            if (invKey >= 0)
                line[size_t(invKey)] = Value(-3);
        }
    }

    bool fail(db::Connection &connection, const QString &reason)
    {
        if (connection.errors().isEmpty())
            connection.setError(0, reason);
        return false;
    }

    // What one assembly made costs: what its components cost, at the places
    // a cost keeps (never the subtotal as shown at the amount decimals).
    double assemblyCost(const DocumentEditor &editor, const LineRewrite &lines)
    {
        const int itemType = lines.columnOf("ItemType");
        std::vector<AssemblyCost::Line> components;
        for (const LineRewrite::Line &line : lines.lines())
            components.push_back({ Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::Quantity])),
                                   Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::UnitPrice])),
                                   itemType < 0 ? 0 : int(Module1::NumOrZero(Module1::FieldNum(line[size_t(itemType)]))) });
        return AssemblyCost::perUnit(components,
                                     { headerNumber(editor, "DiscountProc"), headerNumber(editor, "Discount") },
                                     boxNumber(StockMoveHeader::of(editor)->txtQuantity),
                                     schema::StoredNumber::placesOf(QStringLiteral("Product"), QStringLiteral("YourCost")));
    }

    // The assembly's list price is what its components cost on this order
    // (its cost is what all its rows give, once the produced row is
    // written: appendAssemblyCosts).
    db::BatchStep assemblyPrices(const DocumentEditor &editor, std::int64_t assembly, double unitCost)
    {
        const StockMoveHeader &h = *StockMoveHeader::of(editor);
        const QString description = h.txtProductName->text();
        QList<Value> values { kept("Product", "ListPrice", Value(unitCost)) };
        QString sql = QStringLiteral("UPDATE Product SET ListPrice = ?");
        if (!description.isEmpty()) {
            sql += QStringLiteral(", InvDescription = ?");
            values << Value(description);
        }
        values << Value(static_cast<long long>(assembly));
        return { sql + QStringLiteral(" WHERE ProductKey = ?"), values };
    }

    // The produced row's values, in the order of kProducedColumns.
    const char *const kProducedColumns[] = { "ProductKey", "ProductCode", "Description", "ToDayReceiv",
                                             "UnitPrice",  "Costs",       "ReceivPrice", "Serial",
                                             "Warehouse",  "Customer",    "Status",      "ItemType",
                                             "ReceiverNomer" };

    // The row carries the Price box as shown on the order (its unit price)
    // and what a unit made cost (its landed cost and price paid), so that
    // the assembly's average cost counts it at its cost.
    QList<Value> producedValues(const DocumentEditor &editor, std::int64_t assembly, double unitCost)
    {
        const StockMoveHeader &h = *StockMoveHeader::of(editor);
        const Value cost(unitCost);
        const std::int32_t destination = core::LineLocation::stored(h.mbDestLocationKey);
        return { Value(static_cast<long long>(assembly)),
                 Value(h.txtProductNomer->text()),
                 Value(h.txtProductName->text()),
                 kept("ReceiverDetail", "ToDayReceiv", Value(boxNumber(h.txtQuantity))),
                 kept("ReceiverDetail", "UnitPrice", Value(boxNumber(h.txtPrice))),
                 kept("ReceiverDetail", "Costs", cost),
                 kept("ReceiverDetail", "ReceivPrice", cost),
                 Value(h.txtSerial->text()),
                 Value(destination),
                 Value(editor.pbCustomer),
                 headerNumber(editor, "Status"),
                 Value(12),
                 Value(QStringLiteral("m")) };
    }

    QStringList producedColumns()
    {
        QStringList names;
        for (const char *name : kProducedColumns)
            names << QLatin1String(name);
        return names;
    }

    // The order's own produced row, rewritten: the one its OrdKey names when
    // that is a produced assembly (any other row it may name is left alone).
    db::BatchStep producedRowUpdate(const DocumentEditor &editor, std::int64_t assembly, std::int64_t row)
    {
        QList<Value> values = producedValues(editor, assembly, StockMoveHeader::of(editor)->producedUnitCost);
        values << Value(static_cast<long long>(row));
        return { QStringLiteral("UPDATE ReceiverDetail SET %1 = ? WHERE RecDetKey = ? AND ReceiverNomer = 'm'"
                                " AND ItemType = 12")
                     .arg(producedColumns().join(QStringLiteral(" = ?, "))),
                 values };
    }

    // A new produced row and the order's OrdKey naming it. The key the
    // insert was given is the session's own (the server's sequence, the
    // file's last row id), so both travel in one exchange.
    std::vector<db::BatchStep> producedRowInsert(DocumentEditor &editor, std::int64_t assembly,
                                                 std::int64_t documentKey)
    {
        const QStringList names = producedColumns();
        const QString insertedKey = editor.connection().engine() == db::Engine::Postgres
                                        ? QStringLiteral("currval(pg_get_serial_sequence('ReceiverDetail', 'recdetkey'))")
                                        : QStringLiteral("last_insert_rowid()");
        return { { QStringLiteral("INSERT INTO ReceiverDetail (%1) VALUES (?%2) RETURNING RecDetKey")
                       .arg(names.join(QLatin1Char(',')), QStringLiteral(",?").repeated(int(names.size()) - 1)),
                   producedValues(editor, assembly, StockMoveHeader::of(editor)->producedUnitCost) },
                 { QStringLiteral("UPDATE Invoice SET OrdKey = %1 WHERE InvKey = ?").arg(insertedKey),
                   { Value(static_cast<long long>(documentKey)) } } };
    }

    // The steps of producedRowInsert() after they ran: the row has its key
    // and the order names it.
    bool producedRowLinked(db::Connection &connection, const db::BatchStep &insert, const db::BatchStep &link)
    {
        if (insert.returnedRows.empty() || insert.returnedRows[0].empty() || insert.returnedRows[0][0].isEmptyOrNull())
            return fail(connection, QStringLiteral("The produced assembly's row was not given a key."));
        return link.rowsAffected == 1 || fail(connection, QStringLiteral("The work order was not found."));
    }

    void appendAssemblyCosts(DocumentEditor &editor, std::vector<db::BatchStep> &steps);
    void appendFormerAssemblyCosts(DocumentEditor &editor, std::vector<db::BatchStep> &steps);

    // A work order's writes beside its lines: the assembly's prices, its
    // produced row (and the order's link to a new one), the composition the
    // clerk chose to store and the assembly's cost from all its rows.
    std::vector<db::BatchStep> producedWrites(DocumentEditor &editor, const LineRewrite &lines,
                                              std::int64_t documentKey)
    {
        StockMoveHeader &h = *StockMoveHeader::of(editor);
        const std::int64_t assembly = h.assembly().mbAssemblyKey;
        const auto ordKey = std::int64_t(headerNumber(editor, "OrdKey"));
        h.producedUnitCost = assemblyCost(editor, lines);
        std::vector<db::BatchStep> steps { assemblyPrices(editor, assembly, h.producedUnitCost) };
        if (ordKey > 0)
            steps.push_back(producedRowUpdate(editor, assembly, ordKey));
        else
            for (db::BatchStep &step : producedRowInsert(editor, assembly, documentKey))
                steps.push_back(std::move(step));
        if (h.compositionToStore)
            for (db::BatchStep &step : AssemblyComposition::writeSteps(assembly, h.compositionStored,
                                                                       *h.compositionToStore))
                steps.push_back(std::move(step));
        h.compositionToStore.reset();
        appendAssemblyCosts(editor, steps);
        if (ordKey > 0)
            appendFormerAssemblyCosts(editor, steps);
        return steps;
    }

    // The assembly a stored order made before the clerk chose another: its
    // cost and prices as its rows give them without this order's, after the
    // produced row's rewrite in the same batch, under the hold the save took
    // of it (heldItems).
    void appendFormerAssemblyCosts(DocumentEditor &editor, std::vector<db::BatchStep> &steps)
    {
        const StockMoveHeader &h = *StockMoveHeader::of(editor);
        if (h.storedAssemblyKey <= 0 || h.storedAssemblyKey == h.assembly().mbAssemblyKey)
            return;
        for (db::BatchStep &step : core::ItemCosts::fromRows(editor.connection().engine(), { h.storedAssemblyKey }))
            steps.push_back(std::move(step));
    }

    // The assembly's cost and sales price as all its rows give them, this
    // order's produced row among them, under the hold the save took of it;
    // its sales price is the Price box's when the clerk typed another than
    // the one it proposed. They go after the produced row's writes in the
    // same batch, which they read.
    void appendAssemblyCosts(DocumentEditor &editor, std::vector<db::BatchStep> &steps)
    {
        const StockMoveHeader &h = *StockMoveHeader::of(editor);
        const std::int64_t assembly = h.assembly().mbAssemblyKey;
        for (db::BatchStep &step : core::ItemCosts::writes(
                 editor.connection().engine(), { { assembly, Value(h.producedUnitCost) } }, Value()))
            steps.push_back(std::move(step));
        if (h.assembly().priceTyped())
            steps.push_back({ QStringLiteral("UPDATE Product SET SalesPrice = ? WHERE ProductKey = ?"),
                              { kept("Product", "SalesPrice", Value(boxNumber(h.txtPrice))),
                                Value(static_cast<long long>(assembly)) } });
    }

    bool producedRowWritten(DocumentEditor &editor, const std::vector<db::BatchStep> &ran, std::int64_t documentKey)
    {
        const StockMoveHeader &h = *StockMoveHeader::of(editor);
        db::Connection &connection = editor.connection();
        if (ran.size() < 2)
            return fail(connection, QStringLiteral("The produced assembly was not written."));
        if (ran[0].rowsAffected == 0)
            return fail(connection, QStringLiteral("The assembly %1 is no longer in the item list.")
                                        .arg(h.txtProductNomer->text().trimmed()));
        if (headerNumber(editor, "OrdKey") <= 0)
            return ran.size() > 2 && producedRowLinked(connection, ran[1], ran[2]);
        if (ran[1].rowsAffected > 0)
            return true;
        // OrdKey names no produced row of the order's: a row of its own is
        // added, and the assembly costed again with it.
        std::vector<db::BatchStep> added = producedRowInsert(editor, h.assembly().mbAssemblyKey, documentKey);
        appendAssemblyCosts(editor, added);
        return connection.executeBatch(added) && producedRowLinked(connection, added[0], added[1]);
    }

    std::int64_t storedKey(const DocumentEditor &editor)
    {
        return modFunctions::ToLong(Value(editor.pbInvKey)).value_or(0);
    }

    db::BatchStep arrivingRowsRead(std::int64_t documentKey)
    {
        return { QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE Transfer = ? AND Transfer <> 0"
                                " ORDER BY RecDetKey"),
                 { Value(static_cast<long long>(documentKey)) } };
    }

    // The arriving rows a stored transfer has, read with the save's
    // questions (the header's write-conflict check keeps another clerk's
    // save of the same transfer from coming between); none for a new one.
    std::optional<std::vector<std::int64_t>> arrivingRows(DocumentEditor &editor)
    {
        if (editor.pbNew)
            return std::vector<std::int64_t>();
        return SaveSteps::keysOf(editor.connection(), arrivingRowsRead(storedKey(editor)));
    }

    // One arriving row per line at the destination, rewritten position by
    // position over the transfer's stored ones; rows left over go.
    std::vector<db::BatchStep> arrivingWrites(DocumentEditor &editor, const LineRewrite &lines,
                                              std::int64_t documentKey)
    {
        const std::vector<std::int64_t> &stored = StockMoveHeader::of(editor)->arrivingRowsStored;
        const Value transfer(static_cast<long long>(documentKey));
        const Value destination(StockMoveHeader::of(editor)->mbDestLocationKey);
        const Value status = headerNumber(editor, "Status");
        std::vector<db::BatchStep> steps;
        size_t row = 0;
        for (const LineRewrite::Line &line : lines.lines()) {
            QList<Value> values { transfer,
                                  line[LineRewrite::ProductKey],
                                  line[LineRewrite::ProductCode],
                                  line[LineRewrite::Description],
                                  kept("ReceiverDetail", "ToDayReceiv", line[LineRewrite::Quantity]),
                                  kept("ReceiverDetail", "UnitPrice", line[LineRewrite::UnitPrice]),
                                  destination,
                                  Value(QStringLiteral("t")),
                                  status };
            if (row < stored.size()) {
                values << Value(static_cast<long long>(stored[row]));
                steps.push_back({ QStringLiteral("UPDATE ReceiverDetail SET Transfer = ?, ProductKey = ?,"
                                                 " ProductCode = ?, Description = ?, ToDayReceiv = ?, UnitPrice = ?,"
                                                 " Warehouse = ?, ReceiverNomer = ?, Status = ? WHERE RecDetKey = ?"),
                                  values });
            } else {
                steps.push_back({ QStringLiteral("INSERT INTO ReceiverDetail (Transfer, ProductKey, ProductCode,"
                                                 " Description, ToDayReceiv, UnitPrice, Warehouse, ReceiverNomer,"
                                                 " Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  values });
            }
            ++row;
        }
        for (; row < stored.size(); ++row)
            steps.push_back({ QStringLiteral("DELETE FROM ReceiverDetail WHERE RecDetKey = ?"),
                              { Value(static_cast<long long>(stored[row])) } });
        return steps;
    }

    // The stored rows were read before the save's transaction: one gone
    // meanwhile would lose its line.
    bool arrivingWritten(DocumentEditor &editor, const std::vector<db::BatchStep> &ran)
    {
        for (const db::BatchStep &step : ran)
            if (!step.sql.startsWith(QLatin1String("INSERT")) && step.rowsAffected != 1) {
                editor.connection().setError(db::Recordset::WriteConflictError, db::Recordset::writeConflictText());
                return false;
            }
        return true;
    }

    // What the questions below read, sent with the check of the number: the
    // assembly's composition and the look whether what the work order names
    // is still stored (both read before its question), a stored transfer's
    // arriving rows.
    std::vector<db::BatchStep> readsBeforeAsk(const DocumentEditor &editor, const LineRewrite &lines)
    {
        const StockMoveHeader *h = StockMoveHeader::of(editor);
        if (!h)
            return {};
        if (editor.pbManufacture) {
            if (h->assembly().mbAssemblyKey <= 0)
                return {};
            std::vector<db::BatchStep> reads = editor.salesSave().namesRead(lines);
            reads.insert(reads.begin(), AssemblyComposition::storedRead(h->assembly().mbAssemblyKey));
            return reads;
        }
        if (editor.pbNew)
            return {};
        return { arrivingRowsRead(storedKey(editor)) };
    }

    // A work order whose components differ from its assembly's composition
    // offers to store them as the composition; the answer is kept for the write.
    bool askComposition(DocumentEditor &editor, const LineRewrite &lines)
    {
        StockMoveHeader *h = StockMoveHeader::of(editor);
        const std::vector<CompositionRow> next
            = AssemblyComposition::fromLines(lines, boxNumber(h->txtQuantity));
        if (next.empty())
            return true;
        const std::optional<AssemblyComposition::Stored> stored
            = AssemblyComposition::read(editor.connection(), h->assembly().mbAssemblyKey);
        if (!stored)
            return false;
        if (!AssemblyComposition::differs(next, stored->rows))
            return true;
        // What another clerk deleted meanwhile (the destination) refuses
        // the save before the question: an answer would be for nothing
        // (read with the composition).
        if (!editor.salesSave().namesStillThere(lines))
            return false;
        QApplication::restoreOverrideCursor();
        const int answer = ui::msgBox(QStringLiteral("Do you want to save composition of the inventory assembly?"),
                                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                                      QStringLiteral("Composition of the product"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (answer == ui::vbYes) {
            h->compositionToStore = next;
            h->compositionStored = *stored;
        }
        return true;
    }

    // A work order asks about its composition; a transfer learns the
    // arriving rows it writes over.
    bool askBeforeWrite(DocumentEditor &editor, const LineRewrite &lines)
    {
        StockMoveHeader *h = StockMoveHeader::of(editor);
        if (!h)
            return true;
        h->compositionToStore.reset();
        h->arrivingRowsStored.clear();
        if (editor.pbManufacture)
            return askComposition(editor, lines);
        const std::optional<std::vector<std::int64_t>> stored = arrivingRows(editor);
        if (!stored)
            return false;
        h->arrivingRowsStored = *stored;
        return true;
    }

    std::vector<db::BatchStep> writesWithLines(DocumentEditor &editor, const LineRewrite &lines,
                                               std::int64_t documentKey)
    {
        if (!StockMoveHeader::of(editor))
            return {};
        if (editor.pbManufacture)
            return producedWrites(editor, lines, documentKey);
        return arrivingWrites(editor, lines, documentKey);
    }

    // A work order writes its assembly's row: held with the components, and
    // with the assembly the stored order made before when the clerk chose
    // another (costed again from its rows left).
    std::vector<std::int64_t> heldItems(const DocumentEditor &editor)
    {
        const StockMoveHeader *h = StockMoveHeader::of(editor);
        if (!h || !editor.pbManufacture)
            return {};
        std::vector<std::int64_t> held { h->assembly().mbAssemblyKey };
        if (h->storedAssemblyKey > 0 && h->storedAssemblyKey != held.front())
            held.push_back(h->storedAssemblyKey);
        return held;
    }

    bool writtenWithLines(DocumentEditor &editor, std::vector<db::BatchStep> &ran, std::int64_t documentKey)
    {
        if (!StockMoveHeader::of(editor))
            return fail(editor.connection(), QStringLiteral("The order has no header of its own."));
        if (editor.pbManufacture)
            return producedRowWritten(editor, ran, documentKey);
        return arrivingWritten(editor, ran);
    }

    // A transfer copied from a sales order names it in OrdKey, as an
    // invoice does, but takes none of its payments; a work order's OrdKey
    // names its produced row.
    const PrepaymentSource *madeFrom(const DocumentEditor &editor)
    {
        return editor.pbManufacture ? nullptr : &salesOrderPrepayments();
    }

    // The copy from a sales order is the "&Edit" menu's entry here.
    void adopt(DocumentEditor &editor)
    {
        for (QAction *action : editor.findChildren<QAction *>())
            if (action->objectName() == QLatin1String("mnuCorrespondingOrder"))
                action->setVisible(true);
    }

}  // namespace stockmovesave_detail

const LineColumns &stockMoveLineColumns()
{
    static const LineColumns columns = [] {
        LineColumns own = salesLineColumns();
        own.columns << "InvKey";
        return own;
    }();
    return columns;
}

const KindStrategies &stockMoveStrategies()
{
    using namespace stockmovesave_detail;
    static const KindStrategies strategies = [] {
        KindStrategies s {};
        s.adopt = &adopt;
        s.prepareLines = &prepareLines;
        s.writesWithLines = &writesWithLines;
        s.writtenWithLines = &writtenWithLines;
        s.heldItems = &heldItems;
        s.numberTakenText = "Sorry, but this Number in use.";
        s.totalsInput = &totalsInput;
        s.headerComplete = &headerComplete;
        s.askBeforeWrite = &askBeforeWrite;
        s.readsBeforeAsk = &readsBeforeAsk;
        s.madeFrom = &madeFrom;
        return s;
    }();
    return strategies;
}

}  // namespace tiz::documents
