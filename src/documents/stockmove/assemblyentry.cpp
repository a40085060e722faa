/*
 * Runs a stock move's assembly header: the assembly item box, its description, quantity, price,
 * serial and total. install wires the boxes and is called once after construction. Typing a
 * quantity or price refreshes the total. Leaving the item box looks the text up among products of
 * type 12 and offers to add it when nothing matches. Leaving the quantity box rescales every
 * line's quantity by new over old. mbAssemblyKey holds the found item's key, 0 when there is none,
 * and m_proposedPrice the price last filled in, against which priceTyped tells a price the user
 * typed.
 */
#include "documents/stockmove/assemblyentry.h"

#include "core/connection/companysettings.h"
#include "core/fillers/addneweditors.h"
#include "core/values/fieldvalues.h"
#include "core/values/findoradd.h"
#include "core/values/decimals/money.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/dlgyesno.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/stockmove/stockmoveheader.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tiz::documents {

namespace assemblyentry_detail {

    // A box being typed in is light cyan.
    const QColor kTypingColour(0xC0, 0xFF, 0xFF);

    void paintBox(QLineEdit *box, bool typing)
    {
        QPalette palette = box->palette();
        // Only the Base colour changes, so a box that loses focus goes back to white.
        palette.setColor(QPalette::Base, typing ? kTypingColour : QColor(Qt::white));
        box->setPalette(palette);
    }

    // quantity × new / old, multiplied first; a result within rounding
    // noise of nine decimals takes them, so that going back (3 to 1 after
    // 1 to 3) gives the quantities as they were typed.
    double scaledQuantity(double quantity, double newQuantity, double oldQuantity)
    {
        // Going from 1 to 3 and back from 3 to 1 gives 1 × 3 / 3 = 1; the nine-place rounding is
        // taken only when it moves the value by no more than rounding noise, so a quantity with
        // more places stays as computed.
        const double scaled = quantity * newQuantity / oldQuantity;
        const double snapped = std::round(scaled * 1e9) / 1e9;
        return std::fabs(snapped - scaled) <= 1e-12 * std::max(1.0, std::fabs(scaled)) ? snapped : scaled;
    }

    QString priceText(double price)
    {
        return grid::NumberPattern(Module1::gPriceFormat).format(price);
    }

}  // namespace assemblyentry_detail

using assemblyentry_detail::paintBox;
using assemblyentry_detail::scaledQuantity;
using assemblyentry_detail::priceText;

AssemblyEntry::AssemblyEntry(DocumentEditor &editor, StockMoveHeader &header)
    : QObject(&editor), m_editor(editor), m_header(header)
{
}

void AssemblyEntry::install()
{
    StockMoveHeader &h = m_header;
    // The lookup runs only once the editor is loaded.
    connect(h.txtProductNomer, &QLineEdit::editingFinished, this, [this] {
        if (m_editor.mbLoaded)
            txtProductNomer_LostFocus();
    });
    // The total is recomputed on every keystroke in either box.
    for (QLineEdit *box : { h.txtQuantity, h.txtPrice })
        connect(box, &QLineEdit::textChanged, this, [this] { showAmount(); });
    for (QLineEdit *box : { h.txtProductName, h.txtSerial })
        connect(box, &QLineEdit::textChanged, this, [this] {
            // The name and the serial only mark the document changed, and only while changes are
            // tracked.
            if (m_editor.mbTrackChanges)
                m_editor.SetChanged(true);
        });
    for (QLineEdit *box : { h.txtProductNomer, h.txtProductName, h.txtQuantity, h.txtPrice, h.txtSerial })
        box->installEventFilter(this);
}

bool AssemblyEntry::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // A double-click on the description clicks cmdProductM and takes the event.
    if (box == m_header.txtProductName && event->type() == QEvent::MouseButtonDblClick) {
        m_header.cmdProductM->click();
        return true;
    }
    // Other events, and watched objects that are no line edit, go on unchanged.
    if (!box || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QObject::eventFilter(watched, event);
    const bool in = event->type() == QEvent::FocusIn;
    paintBox(box, in);
    // The quantity's text is kept on focus in so that focus out can rescale by the ratio, but the
    // rescaling happens only once the editor is loaded.
    if (box == m_header.txtQuantity) {
        if (in)
            txtQuantity_GotFocus();
        else if (m_editor.mbLoaded)
            txtQuantity_LostFocus();
    }
    // Focus events are not taken, so the box still gets and loses focus as usual.
    return QObject::eventFilter(watched, event);
}

void AssemblyEntry::proposePrice(double salesPrice)
{
    // Kept as text, as the box shows it, for priceTyped to compare with.
    m_proposedPrice = priceText(salesPrice);
    m_header.txtPrice->setText(m_proposedPrice);
}

bool AssemblyEntry::priceTyped() const
{
    // After Quick Add the proposed price is empty, so any price that is not blank counts as typed.
    return m_header.txtPrice->text().trimmed() != m_proposedPrice.trimmed();
}

void AssemblyEntry::showAmount()
{
    const double quantity = Module1::NumOrZero(tiz::Value(m_header.txtQuantity->text()));
    const double price = Module1::NumOrZero(tiz::Value(m_header.txtPrice->text()));
    // A decimal product rounded to the amount decimals, not a product of doubles.
    const core::Money amount = core::Money::product(core::DecimalNumber::fromDouble(quantity),
                                                    core::DecimalNumber::fromDouble(price), Module1::gAmountDecimals);
    m_header.txtTotal->setText(grid::NumberPattern(Module1::gAmountFormat).format(amount.toDouble()));
    if (m_editor.mbTrackChanges)
        m_editor.SetChanged(true);
}

bool AssemblyEntry::readAssembly(const QString &condition, const QList<tiz::Value> &values)
{
    db::Connection &connection = m_editor.connection();
    // The condition is pasted into the SQL, while its values are bound; of several matches the
    // lowest ProductKey is taken.
    db::Statement query = connection.prepare(
        QStringLiteral("SELECT ProductKey, FullName, InvDescription, SalesPrice FROM Product WHERE (%1)"
                       " AND ProdType = 12 ORDER BY ProductKey")
            .arg(condition));
    // The error carries the connection's first error; callers catch std::exception.
    if (!query.isValid() || !query.exec(values) || query.failed())
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    if (!query.next()) {
        if (query.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        return false;
    }
    // A key that does not convert becomes 0.
    mbAssemblyKey = modFunctions::ToLong(Module1::FieldNum(query.value(0))).value_or(0);
    m_header.txtProductNomer->setText(Module1::FieldText(query.value(1)).toText());
    m_header.txtProductName->setText(Module1::FieldText(query.value(2)).toText());
    // Setting these texts fires textChanged, which also recomputes the total.
    m_header.txtQuantity->setText(QStringLiteral("1"));
    proposePrice(Module1::NumOrZero(Module1::FieldNum(query.value(3))));
    return true;
}

void AssemblyEntry::clearAssembly()
{
    mbAssemblyKey = 0;
    m_header.txtProductNomer->clear();
    m_header.txtProductName->clear();
}

void AssemblyEntry::txtProductNomer_LostFocus()
{
    const QString typed = m_header.txtProductNomer->text().trimmed();
    // An empty box looks nothing up and leaves the key as it was.
    if (typed.isEmpty())
        return;
    try {
        // The same text is tried both as full name and as product code.
        if (!readAssembly(QStringLiteral("FullName = ? OR ProductCode = ?"), { tiz::Value(typed), tiz::Value(typed) }))
            askToAddAssembly(typed);
    } catch (const std::exception &) {
        // What the editor's change flag says stays as it was.
        Module1::ShowErrorList(m_editor.connection().errors());
    }
}

void AssemblyEntry::askToAddAssembly(const QString &typed)
{
    // Cleared before asking, so that no earlier assembly stays attached whatever the answer.
    mbAssemblyKey = 0;
    dlgYesNo question(&m_editor);
    question.cmdYes->setText(QStringLiteral("New Item"));
    question.cmdOnlyAdd->setText(QStringLiteral("Quick Add"));
    question.cmdOnlyAdd->show();
    question.cmdNo->hide();
    question.Check1->hide();
    // Both answers start false, so a dialog closed without one falls through to clearing.
    question.answ = false;
    question.pbOnlyAdd = false;
    question.ask(QStringLiteral("Inventory Assembly is not in the Items list. To automatically add Inventory "
                                "Assembly click Quick Add. To enter the detailed Item information click New Item"));
    // The price box's text becomes the new item's cost.
    const double cost = Module1::NumOrZero(tiz::Value(m_header.txtPrice->text()));
    if (question.answ) {
        core::AddNewRequest request;
        request.editor = QStringLiteral("ProduDet");
        request.name = typed;
        request.itemKind = 12;
        request.description = m_header.txtProductName->text();
        request.cost = cost;
        const core::AddNewResult added = core::AddNewEditors::open(request);
        // The saved item is read back by its key so that the boxes show what was stored; a cancel
        // or an empty read clears them and proposes quantity 1 at price 0.
        if (added.saved && added.key > 0
            && readAssembly(QStringLiteral("ProductKey = ?"), { tiz::Value(added.key) }))
            return;
        clearAssembly();
        m_header.txtQuantity->setText(QStringLiteral("1"));
        proposePrice(0);
        return;
    }
    if (question.pbOnlyAdd) {
        // The boxes keep what the user typed; only the key changes.
        mbAssemblyKey = Module1::GetOrAddProduct(m_editor.connection(), typed, m_header.txtProductName->text(),
                                                 cost, 12);
        // The new item has no sales price of its own: the box's is the one typed.
        m_proposedPrice.clear();
        return;
    }
    // Neither button was used: the assembly is cleared and focus goes back to the item box.
    clearAssembly();
    m_header.txtProductNomer->setFocus(Qt::OtherFocusReason);
}

void AssemblyEntry::txtQuantity_GotFocus()
{
    m_oldQuantity = m_header.txtQuantity->text();
}

void AssemblyEntry::txtQuantity_LostFocus()
{
    const double oldQuantity = Module1::NumOrZero(tiz::Value(m_oldQuantity));
    const double newQuantity = Module1::NumOrZero(tiz::Value(m_header.txtQuantity->text()));
    grid::GridView *grid = m_editor.grdDataGrid;
    // Updates are turned on again even after an error, since the catch does not throw it on.
    grid->setUpdatesEnabled(false);
    try {
        // The totals are recalculated only when lines were rescaled.
        if (rescaleLines(m_editor.rsD, oldQuantity, newQuantity))
            m_editor.RecalcTotals();
    } catch (const std::exception &error) {
        Module1::ShowErrorList(m_editor.connection().errors());
    }
    grid->setUpdatesEnabled(true);
}

bool AssemblyEntry::rescaleLines(db::Recordset &lines, double oldQuantity, double newQuantity)
{
    const int count = lines.recordCount();
    // From an old quantity of 0 the lines stay as they are; a new quantity of 0 sets every line to
    // 0.
    if (oldQuantity == 0 || count == 0)
        return false;
    const int column = lines.fieldIndex(QStringLiteral("Quantity"));
    for (int row = 0; row < count; ++row) {
        const double quantity = Module1::NumOrZero(Module1::FieldNum(lines.valueAt(row, column)));
        // A failed write throws at once; the rows before it stay written.
        if (!lines.setValueAt(row, column, scaledQuantity(quantity, newQuantity, oldQuantity)))
            throw std::runtime_error(lines.errors().value(0).description.toStdString());
    }
    return true;
}

}  // namespace tiz::documents
