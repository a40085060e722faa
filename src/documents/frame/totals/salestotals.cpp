#include "documents/frame/totals/salestotals.h"

#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "documents/totals/headercalculation.h"
#include "platform/db/providererror.h"
#include "platform/grid/drawingheld.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/text/decimalrounding.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tiz::documents {

namespace {

    using totals::TotalsLine;

    // Boxes whose change moves the totals: DiscountProc, Discount, Shipping,
    // TaxRate, Tax, Tax2, TaxRate2.
    const int kTotalsBoxes[] = { 11, 12, 14, 15, 16, 23, 24 };
    // "Calc Tax", "Tax shipping", "Calc Tax 2", "Tax shipping 2".
    const int kTaxSwitchBoxes[] = { 0, 1, 5, 6 };

    // A field as Module1.FieldNum reads it: empty counts 0.
    double fieldNumber(const Value &value)
    {
        // Stored numbers need no conversion: a 5,000-line pass reads 20,000.
        if (value.isNumber())
            return value.toDouble();
        return Module1::NumOrZero(Module1::FieldNum(value));
    }

    // The rowset's reason, or ours when it gave none (a closed rowset).
    std::runtime_error writeFailure(const db::Recordset &rowset, const char *what)
    {
        const QString reason = errorDescriptions(rowset.errors());
        return std::runtime_error(reason.isEmpty() ? std::string(what) : reason.toStdString());
    }

    bool sameNumber(const Value &now, double wanted) { return now.isNumber() && now.toDouble() == wanted; }

    // Keeps the editor's guard cleared while the totals write, and the grid
    // (when one is given) from repainting row by row; both come back however
    // the pass ends. A one-line pass writes a few cells, each repainted by
    // itself: holding the grid would repaint all of it afterwards.
    class PassGuard
    {
    public:
        PassGuard(bool &allowed, QWidget *grid) : m_allowed(allowed), m_grid(grid) { m_allowed = false; }
        ~PassGuard() { m_allowed = true; }
        PassGuard(const PassGuard &) = delete;
        PassGuard &operator=(const PassGuard &) = delete;

    private:
        bool &m_allowed;
        grid::DrawingHeld m_grid;
    };

    // Keeps the bound header boxes from showing the row again after each
    // total written: they show it once, when the totals are all in, as they
    // would after the last write (typing kept). At load the binder is taken
    // off the row; once loaded a pass may run from inside the boxes' own
    // showing, which must not be taken from under it, so the binder only
    // holds its showing until the last total is written.
    class BoxesHeld
    {
    public:
        BoxesHeld(grid::FieldBinder &binder, bool loading)
            : m_binder(binder), m_rowset(loading ? binder.recordset() : nullptr)
        {
            if (m_rowset)
                m_binder.setRecordset(nullptr);
            else
                m_binder.holdLoads();
        }
        ~BoxesHeld()
        {
            if (!m_rowset) {
                m_binder.releaseLoads();
                return;
            }
            m_binder.setRecordset(m_rowset);
            if (m_written)
                m_binder.load();
        }
        void written() { m_written = true; }
        BoxesHeld(const BoxesHeld &) = delete;
        BoxesHeld &operator=(const BoxesHeld &) = delete;

    private:
        grid::FieldBinder &m_binder;
        db::Recordset *m_rowset;
        bool m_written = false;
    };

}  // namespace

SalesTotals::SalesTotals(DocumentEditor &editor) : QObject(&editor), m_editor(editor) {}

void SalesTotals::install()
{
    DocumentEditor &e = m_editor;
    for (int index : kTotalsBoxes)
        connect(e.txtFields[index], &QLineEdit::textChanged, this, [this] {
            if (m_editor.mbTrackChanges)
                m_editor.RecalcTotals();
        });
    for (int index : kTaxSwitchBoxes)
        connect(e.chkFields[index], &QCheckBox::clicked, this, [this] {
            if (m_editor.mbTrackChanges)
                m_editor.RecalcTotals();
        });
    connect(e.chkCalcPrice, &QCheckBox::clicked, this, [this] {
        if (m_editor.mbTrackChanges)
            m_editor.RecalcTotals();
    });
    connect(e.txtPaid, &QLineEdit::textChanged, this, [this] { paidChanged(); });
}

void SalesTotals::paidChanged()
{
    DocumentEditor &e = m_editor;
    if (!e.mbTrackChanges || Module1::LeadingNumber(e.txtPaid->text()) == 0)
        return;
    // Nothing enables them again while the editor is open.
    e.cmdCustomer->setEnabled(false);
    e.txtCustomNomer->setEnabled(false);
    e.StatusBar1->setStext(QStringLiteral("This %1 was already paid")
                               .arg(QLatin1String(e.m_kind ? e.m_kind->paidNoun : "Invoice")));
}

double SalesTotals::boxNumber(int box) const
{
    return shownNumber(m_editor.txtFields[box]);
}

double SalesTotals::amountBox(int box) const
{
    // Taken as the box will hold it once committed: at the amount decimals.
    return text::roundedOnDecimalValue(boxNumber(box), Module1::gAmountDecimals);
}

double SalesTotals::shownNumber(const QLineEdit *box) const
{
    // As the box shows it; a text that is no number counts 0. The text is
    // read as a number again only when it changed (an empty box, the first
    // reading's text, counts 0).
    BoxReading &reading = m_boxReadings[box];
    const QString text = box->text();
    if (text != reading.text) {
        reading.number = Module1::NumOrZero(Value(text));
        reading.text = text;
    }
    return reading.number;
}

totals::TotalsHeaderInput SalesTotals::readHeader() const
{
    const DocumentEditor &e = m_editor;
    totals::TotalsHeaderInput in;
    in.calculatePrice = e.chkCalcPrice->isChecked();
    in.discountPercent = boxNumber(11);
    in.typedDiscount = amountBox(12);
    in.shipping = amountBox(14);
    in.taxRate = boxNumber(15);
    in.typedTax = amountBox(16);
    in.typedTax2 = amountBox(23);
    in.taxRate2 = boxNumber(24);
    in.calcTax = e.chkFields[0]->isChecked();
    in.taxShipping = e.chkFields[1]->isChecked();
    in.calcTax2 = e.chkFields[5]->isChecked();
    in.taxShipping2 = e.chkFields[6]->isChecked();
    in.paid = shownNumber(e.txtPaid);
    in.salesReceipt = e.pbRegim.compare(QLatin1String("SaleReceipt"), Qt::CaseInsensitive) == 0;
    in.amountDecimals = Module1::gAmountDecimals;
    in.discountDecimals = e.traits().discountDecimals;
    if (const KindStrategies *own = e.traits().strategies; own && own->totalsInput)
        own->totalsInput(e, in);
    return in;
}

SalesTotals::LineColumns SalesTotals::lineColumns() const
{
    const db::Recordset &lines = m_editor.rsD;
    LineColumns c;
    c.quantity = lines.fieldIndex(QStringLiteral("Quantity"));
    c.unitPrice = lines.fieldIndex(QStringLiteral("UnitPrice"));
    c.amount = lines.fieldIndex(QStringLiteral("Extention"));
    c.itemType = lines.fieldIndex(QStringLiteral("ItemType"));
    c.taxable = lines.fieldIndex(QStringLiteral("Taxable"));
    if (m_editor.m_kind && m_editor.m_kind->lineKeyColumn)
        c.key = lines.fieldIndex(QString::fromLatin1(m_editor.m_kind->lineKeyColumn));
    if (c.quantity < 0 || c.unitPrice < 0 || c.amount < 0 || c.itemType < 0 || c.taxable < 0)
        throw std::runtime_error("The document lines lack a column the totals need.");
    return c;
}

TotalsLine SalesTotals::readLine(const LineColumns &c, int row) const
{
    const db::Recordset &lines = m_editor.rsD;
    TotalsLine line;
    line.quantity = fieldNumber(lines.valueRefAt(row, c.quantity));
    line.unitPrice = fieldNumber(lines.valueRefAt(row, c.unitPrice));
    line.amount = fieldNumber(lines.valueRefAt(row, c.amount));
    line.itemType = int(fieldNumber(lines.valueRefAt(row, c.itemType)));
    const QString taxable = lines.valueRefAt(row, c.taxable).toText();
    line.taxable = taxable == QLatin1String("Y") || taxable == QLatin1String("y");
    markAsStored(c, row, line);
    return line;
}

void SalesTotals::rememberStoredLines(const LineColumns &c, const std::vector<TotalsLine> &read)
{
    m_storedLines.clear();
    m_storedPricesCalculated = m_engine.header().calculatePrice;
    m_storedDecimals = totals::amountDecimalsOf(m_engine.header());
    if (c.key < 0)
        return;
    const db::Recordset &lines = m_editor.rsD;
    for (int row = 0; row < int(read.size()); ++row) {
        const Value &key = lines.valueRefAt(row, c.key);
        if (!key.isNumber() || key.toInteger() <= 0)
            continue;
        const TotalsLine &line = read[std::size_t(row)];
        m_storedLines.insert(key.toInteger(), { line.quantity, line.unitPrice, line.amount, line.itemType });
    }
}

void SalesTotals::markAsStored(const LineColumns &c, int row, TotalsLine &line) const
{
    if (c.key < 0 || m_storedLines.isEmpty())
        return;
    const totals::TotalsHeaderInput &header = m_engine.header();
    if (header.calculatePrice != m_storedPricesCalculated || totals::amountDecimalsOf(header) != m_storedDecimals)
        return;
    // A line stored without an amount was never computed: it is now.
    const Value &key = m_editor.rsD.valueRefAt(row, c.key);
    if (!key.isNumber() || !m_editor.rsD.valueRefAt(row, c.amount).isNumber())
        return;
    const auto found = m_storedLines.constFind(key.toInteger());
    if (found == m_storedLines.constEnd() || found->quantity != line.quantity || found->unitPrice != line.unitPrice
        || found->itemType != line.itemType || (header.calculatePrice && found->amount != line.amount))
        return;
    line.amount = found->amount;
    line.asStored = true;
}

bool SalesTotals::writeLine(const LineColumns &c, int row)
{
    db::Recordset &lines = m_editor.rsD;
    const TotalsLine &line = m_engine.lines()[std::size_t(row)];
    bool wrote = false;
    auto put = [&](int column, const Value &value) {
        wrote = true;
        if (!lines.setValueAt(row, column, value))
            throw writeFailure(lines, "The document lines could not take their new amounts.");
    };
    // Only what differs is written: an unchanged line stays unchanged.
    const bool computedStretch = line.itemType == totals::SubtotalLine || line.itemType == totals::ClosingLine;
    if (computedStretch && !sameNumber(lines.valueRefAt(row, c.quantity), 0))
        put(c.quantity, Value(0.0));
    if ((computedStretch || m_engine.header().calculatePrice)
        && !sameNumber(lines.valueRefAt(row, c.unitPrice), line.unitPrice))
        put(c.unitPrice, Value(line.unitPrice));
    if (!sameNumber(lines.valueRefAt(row, c.amount), line.amount))
        put(c.amount, Value(line.amount));
    if (computedStretch && lines.valueRefAt(row, c.taxable).toText() != QLatin1String("N"))
        put(c.taxable, Value(QStringLiteral("N")));
    return wrote;
}

bool SalesTotals::writeHeaderValue(const char *column, double value)
{
    const QString name = QString::fromLatin1(column);
    if (sameNumber(m_editor.header(name), value))
        return false;
    if (!m_editor.setHeader(name, Value(value)))
        throw writeFailure(m_editor.rs, "The document could not take its new totals.");
    return true;
}

std::vector<std::pair<const char *, double>> SalesTotals::computedFigures() const
{
    const totals::HeaderTotals &t = m_engine.totals();
    const std::pair<const char *, double> all[] = {
        { t.discountComputed ? "Discount" : nullptr, t.discount },
        { "SubTotal", t.subTotal },
        { t.taxComputed ? "Tax" : nullptr, t.tax },
        { t.tax2Computed ? "Tax2" : nullptr, t.tax2 },
        { "Total", t.total },
    };
    std::vector<std::pair<const char *, double>> figures;
    for (const auto &figure : all)
        if (figure.first)
            figures.push_back(figure);
    return figures;
}

void SalesTotals::writeHeader()
{
    std::vector<std::pair<const char *, double>> figures = computedFigures();
    figures.push_back({ "BalanceDue", m_engine.totals().balanceDue });
    // The kind may tax by another rate than the box held (an invoice
    // QuickBooks holds, edited after its tax item's rate changed there):
    // the box shows the rate the tax is computed by, and the save stores it.
    const double rate = m_engine.header().taxRate;
    if (m_editor.mbLoaded && std::fabs(rate - boxNumber(15)) > 1e-9)
        figures.push_back({ "TaxRate", rate });
    BoxesHeld held(*m_editor.m_binder, !m_editor.mbLoaded);
    for (auto [column, value] : figures)
        if (writeHeaderValue(column, value))
            held.written();
}

void SalesTotals::writeBalanceOfStoredTotal()
{
    const totals::TotalsHeaderInput &in = m_engine.header();
    const core::Money total = core::Money::fromDouble(m_editor.header(QStringLiteral("Total")).toDouble());
    const double balance = in.salesReceipt ? 0 : (total - core::Money::fromDouble(in.paid)).toDouble();
    BoxesHeld held(*m_editor.m_binder, !m_editor.mbLoaded);
    if (writeHeaderValue("BalanceDue", balance))
        held.written();
}

bool SalesTotals::storedTotalsStand() const
{
    const auto figures = computedFigures();
    if (!std::all_of(figures.begin(), figures.end(), [this](const auto &figure) {
            return m_editor.header(QString::fromLatin1(figure.first)).isNumber();
        }))
        return false;
    return storedSubTotalStands();
}

bool SalesTotals::storedSubTotalStands() const
{
    // Stored as computed, the subtotal is its lines' sum with the discount
    // (a register sale's keeps the discount beside it), whatever places they
    // were taken at. One beside them that money was received for stands as
    // stored too (an earlier settling left lines beside the subtotal that
    // was shown and paid, an import brings what it read): opening changes
    // no money.
    const Value &subTotal = m_editor.header(QStringLiteral("SubTotal"));
    if (!subTotal.isNumber())
        return false;
    const core::Money stored = core::Money::fromDouble(subTotal.toDouble());
    const core::Money lines = core::Money::fromDouble(m_engine.totals().lineSum);
    const core::Money discount
        = core::Money::fromDouble(Module1::NumOrZero(m_editor.header(QStringLiteral("Discount"))));
    if (stored == lines + discount || stored == lines)
        return true;
    // Once a line was taken off, added or changed, the lines are no longer
    // the ones the subtotal was stored beside: it is theirs again.
    if (m_editor.rsD.isOpen() && m_editor.rsD.hasPendingChanges())
        return false;
    // Money was received for it at its stored figures: they stand. One no
    // money was received for is shown as its lines give (a header read
    // before another clerk's save changed the lines).
    const core::Money total = core::Money::fromDouble(Module1::NumOrZero(m_editor.header(QStringLiteral("Total"))));
    const bool received = core::Money::fromDouble(m_engine.header().paid) != core::Money();
    return received && (stored != core::Money() || total != core::Money());
}

void SalesTotals::failed(const QString &description)
{
    m_engineReady = false;
    QApplication::restoreOverrideCursor();
    ui::msgBox(description);
}

void SalesTotals::recalcAll()
{
    if (!m_editor.mbCalcAllowed)
        return;
    try {
        PassGuard guard(m_editor.mbCalcAllowed, m_editor.grdDataGrid);
        fullPass();
    } catch (const std::exception &error) {
        failed(QString::fromUtf8(error.what()));
    }
}

void SalesTotals::fullPass()
{
    db::Recordset &lines = m_editor.rsD;
    m_engineReady = false;
    m_engine.setHeader(readHeader());
    const int count = lines.isOpen() ? lines.recordCount() : 0;
    std::vector<TotalsLine> read;
    LineColumns columns;
    int current = -1;
    if (count > 0) {
        columns = lineColumns();
        // Off the rows at the end: the last line; before the start: the first.
        current = lines.currentRow();
        if (current < 0)
            current = lines.isEOF() ? count - 1 : 0;
        read.reserve(std::size_t(count));
        for (int row = 0; row < count; ++row)
            read.push_back(readLine(columns, row));
    }
    // The lines as the load reads them are the stored ones: they keep their
    // amounts until the user changes them.
    if (!m_editor.mbLoaded) {
        rememberStoredLines(columns, read);
        for (int row = 0; row < count; ++row)
            markAsStored(columns, row, read[std::size_t(row)]);
    }
    // Opening changes no money: a stored document's pass at its load keeps
    // an earlier build's whole amounts.
    const auto held = m_editor.mbLoaded ? totals::TotalsEngine::HeldAmounts::TakeTheRule
                                        : totals::TotalsEngine::HeldAmounts::KeepWhereTheyRoundToIt;
    std::vector<TotalsLine> asRead = m_editor.mbLoaded ? std::vector<TotalsLine>() : read;
    m_engine.recalculate(std::move(read), held);
    // A stored header of no figures beside lines that add up to something
    // was never computed from them: every line is computed.
    if (!m_editor.mbLoaded && !m_storedLines.isEmpty() && !storedSubTotalStands()) {
        m_storedLines.clear();
        for (TotalsLine &line : asRead)
            line.asStored = false;
        m_engine.recalculate(std::move(asRead), held);
    }
    bool linesWritten = false;
    for (int row = 0; row < count; ++row)
        linesWritten = writeLine(columns, row) || linesWritten;
    if (count > 0 && lines.currentRow() != current)
        lines.setCurrentRow(current);
    // ... and a stored document whose lines stand as stored keeps its
    // stored totals as they stand, whatever the rule gives (an earlier
    // build's took discount, taxes and total by its own rounding; a settling
    // took them at fewer places, 0 included) until the user changes
    // something; totals never computed from its lines are computed.
    if (m_editor.mbLoaded || linesWritten || !storedTotalsStand())
        writeHeader();
    else
        writeBalanceOfStoredTotal();
    m_engineReady = true;
    m_editor.SetChanged(true);
}

void SalesTotals::recalcLine(int row)
{
    if (!m_editor.mbCalcAllowed)
        return;
    bool done = false;
    try {
        PassGuard guard(m_editor.mbCalcAllowed, nullptr);
        done = lineChange(row);
    } catch (const std::exception &error) {
        failed(QString::fromUtf8(error.what()));
        return;
    }
    // The rows or their kinds moved since the last pass: all of it again.
    if (!done)
        recalcAll();
}

bool SalesTotals::lineChange(int row)
{
    db::Recordset &lines = m_editor.rsD;
    if (!m_engineReady || !lines.isOpen() || lines.recordCount() != int(m_engine.lines().size()) || row < 0
        || row >= lines.recordCount())
        return false;
    const totals::TotalsHeaderInput header = readHeader();
    const LineColumns columns = lineColumns();
    const TotalsLine line = readLine(columns, row);
    if (header.calculatePrice != m_engine.header().calculatePrice
        || totals::amountDecimalsOf(header) != totals::amountDecimalsOf(m_engine.header())
        || !m_engine.canChangeLine(row, line))
        return false;
    m_engine.setHeader(header);
    m_engineReady = false;  // until the rows hold what the engine wrote
    const int current = lines.currentRow();
    for (int changed : m_engine.changeLine(row, line))
        writeLine(columns, changed);
    if (current >= 0 && lines.currentRow() != current)
        lines.setCurrentRow(current);
    writeHeader();
    m_engineReady = true;
    m_editor.SetChanged(true);
    return true;
}

}  // namespace tiz::documents
