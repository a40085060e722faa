// Loading the item editor: the row, its combos, figures and the kind layout.
#include "core/connection/companysettings.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/figureatownplaces.h"
#include "core/values/lookups.h"
#include "core/windows/dialogs/messages.h"
#include "core/windows/placement/screenfit.h"
#include "masterdata/item/itemcomponents.h"
#include "masterdata/item/itemfield.h"
#include "masterdata/item/itempicture.h"
#include "masterdata/item/itemrecord.h"
#include "masterdata/item/itemstock.h"
#include "masterdata/item/produdet.h"

#include "core/windows/placement/screenfit.h"
#include "masterdata/windowposition.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QStringList>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

namespace tiz::masterdata {

namespace {

// Prices use the company's price format when one is set; every other figure, and a price when no
// format is set, uses the fallback pattern. NumOrZero turns an empty or non-numeric value into 0
// before formatting.
QString shownNumber(const ItemField &field, const Value &value)
{
    const QString format = field.kind == ItemField::Kind::Price && !Module1::gPriceFormat.isEmpty()
                               ? Module1::gPriceFormat
                               : QStringLiteral("#0.##########");
    return grid::NumberPattern(format).format(Module1::NumOrZero(value));
}

// A value as a message tells it: a figure at its own places (a cost of
// 3.6667 is not the price's 3.67), at least at the places its box shows.
QString toldValue(const ItemField &field, const Value &value)
{
    // Text and multi-line fields are told as their text, with no figure formatting.
    if (field.kind == ItemField::Kind::Text || field.kind == ItemField::Kind::MultiLine)
        return Module1::FieldText(value).toText();
    // This uses the same test as shownNumber. Places come from gPriceDecimals only when a price is
    // shown in the price format; with 0, every other figure keeps just the places it has.
    const int places = field.kind == ItemField::Kind::Price && !Module1::gPriceFormat.isEmpty() ? Module1::gPriceDecimals : 0;
    return core::figureAtOwnPlaces(Module1::NumOrZero(value), places);
}

}  // namespace

bool ProduDet::load()
{
    // The stored window place is restored first; applyKind later only resizes the window and keeps
    // that place.
    placement().restore(*this);
    // m_loadEnd stays false while the boxes, combos and picture are filled and turns true only
    // after they all hold the stored row.
    m_loadEnd = false;
    // The check short-circuits, so the picture is not read when the item row cannot be opened.
    // Either failure shows the connection's errors and leaves the editor unloaded.
    if (!m_item->open(pbInvKey, pbNew) || !m_picture->load(pbInvKey, pbNew)) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    // The open succeeded but found no row, so the key no longer matches a stored item.
    if (!m_item->isFound()) {
        tiz::ui::msgBox(QStringLiteral("This item no longer exists; another user may have deleted it."));
        return false;
    }
    fillCombos();
    showRow();
    showStoredPicture();
    showStockFigure();
    fillPreferredVendors();
    // Filling the boxes is not an edit, so the save flag is cleared after every box holds its
    // stored value.
    pbNeedSave = false;
    m_loadEnd = true;
    // A stored ProdType of 0 or less, including an empty one, counts as an inventory part. A new
    // item takes pbType when it is positive, so a pbType of 0 also gives kInventoryPart.
    int kind = int(Module1::NumOrZero(m_item->value(QStringLiteral("ProdType"))));
    if (pbNew)
        kind = pbType > 0 ? pbType : kInventoryPart;
    else if (kind <= 0)
        kind = kInventoryPart;
    Module1::SelectComboItem(m_kindCombo, kind);
    applyKind(kind);
    // OK is disabled last, after applyKind's markDirty, so a freshly loaded item starts with
    // nothing to save.
    cmdOK->setEnabled(false);
    return true;
}

void ProduDet::fillCombos()
{
    // The stored keys are read before the combos are refilled, so the refill cannot change what
    // gets selected.
    Value taxCode = m_item->value(QStringLiteral("TaxCode"));
    Value payment = m_item->value(QStringLiteral("PaymentMethod"));
    Value templateKey = m_item->value(QStringLiteral("TemplateKey"));
    // The fillers run in order and stop at the first one that fails. The later combos then stay
    // unfilled, but the selections below are still tried.
    bool filled = Module1::FillTaxCodeCombo(m_connection, cmbTaxCode)
                  && Module1::FillPaymentMethodCombo(m_connection, cmbPaymentMethod)
                  && Module1::FillTemplateCombo(m_connection, cmbTemplate, pbRegim)
                  && Module1::FillItemTypeCombo(m_connection, m_kindCombo)
                  && Module1::FillGroupComboBlank(m_connection, cmbDepartment, QStringLiteral("Product"));
    if (!filled)
        Module1::ShowErrorList(m_connection.errors());
    Module1::SelectComboItem(cmbTaxCode, taxCode);
    Module1::SelectComboItem(cmbPaymentMethod, payment);
    // When the stored template key is not in the list and the list has more than two entries, the
    // third entry is chosen. Its key is written back to the row so that the row matches what the
    // combo shows.
    if (Module1::SelectComboItem(cmbTemplate, templateKey) < 0 && cmbTemplate->count() > 2) {
        cmbTemplate->setCurrentIndex(2);
        m_item->setValue(QStringLiteral("TemplateKey"), Value(cmbTemplate->currentData().toInt()));
    }
    // The keys are remembered only after every selection is made, so they describe the loaded
    // state.
    rememberComboKeys();
}

void ProduDet::showRow()
{
    // Each item field goes to its own control. A multi-line field fills the comments box, and a
    // field with no box is skipped.
    for (const ItemField &item : itemFields()) {
        QLineEdit *box = field(item.column);
        const Value value = m_item->value(item.column);
        if (item.kind == ItemField::Kind::MultiLine) {
            m_comments->setPlainText(Module1::FieldText(value).toText());
            continue;
        }
        if (!box)
            continue;
        if (item.kind == ItemField::Kind::Text) {
            box->setText(Module1::FieldText(value).toText());
            // A text box is capped at the column's defined size only when the database reports one
            // above 0.
            if (const int size = m_item->definedSize(item.column); size > 0)
                box->setMaxLength(size);
        } else {
            box->setText(shownNumber(item, value));
            // Each number box's text is recorded as shown, so later code can tell a box the clerk
            // left untouched (see shownAsStored in takeOtherUsersChange).
            m_shownNumbers.insert(box, box->text());
        }
    }
    // The rate box copies the sales price exactly as that box formatted it. It is recorded too, so
    // it also counts as untouched until edited.
    txtRate->setText(field(QStringLiteral("SalesPrice"))->text());
    m_shownNumbers.insert(txtRate, txtRate->text());
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        it.value()->setChecked(m_item->value(it.key()).toBool());
    // MethodList is matched by prefix after trimming; with no match, findText gives -1 and nothing
    // is selected.
    cmbMethodList->setCurrentIndex(
        cmbMethodList->findText(m_item->value(QStringLiteral("MethodList")).toText().trimmed(), Qt::MatchStartsWith));
    cmbMethodSales->setCurrentText(m_item->value(QStringLiteral("MethodSales")).toText());
    cmbMethodSales->setCurrentIndex(cmbMethodSales->findText(m_item->value(QStringLiteral("MethodSales")).toText()));
    cmbDepartment->setCurrentText(Module1::FieldText(m_item->value(QStringLiteral("KeyCode"))).toText());
    // A Sublevel above 0 marks a sub-item. The parent's name is looked up only for a sub-item with
    // a parent key above 0.
    const bool sub = Module1::NumOrZero(m_item->value(QStringLiteral("Sublevel"))) > 0;
    chkSubItem->setChecked(sub);
    setSubItem(sub);
    const auto parent = std::int32_t(Module1::NumOrZero(m_item->value(QStringLiteral("Parent"))));
    if (sub && parent > 0)
        txtParent->setText(shownName(Module1::GetProductName(m_connection, parent)));
    const auto agency = std::int32_t(Module1::NumOrZero(m_item->value(QStringLiteral("TaxAgency"))));
    txtTaxAgency->setText(shownName(Module1::GetVendorName(m_connection, agency)));
}

void ProduDet::showStockFigure()
{
    // The on-hand figure depends on the NonStock and NonDepleting flags. An empty result means the
    // query failed, and the label keeps its previous text.
    const auto figure =
        ItemOnHand(m_connection, ownKey(), m_item->value(QStringLiteral("NonStock")).toBool(),
                   m_item->value(QStringLiteral("NonDepleting")).toBool());
    if (!figure) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    lblOnHand->setText(figure->text);
    // A negative quantity on hand shows in red; any other figure returns to the default style.
    lblOnHand->setStyleSheet(figure->negative ? QStringLiteral("color: #ff0000") : QString());
}

void ProduDet::fillPreferredVendors()
{
    cmbPrefVendor->clear();
    // The list holds only vendors that appear on a receipt line for this item, one entry each
    // through GROUP BY, ordered by name. The LEFT JOINs can give rows with no vendor.
    db::Statement query = m_connection.prepare(
        QStringLiteral("SELECT Vendor.VendorKey, Vendor.FullName FROM ReceiverDetail "
                       "LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer "
                       "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
                       "WHERE ReceiverDetail.ProductKey = ? GROUP BY Vendor.VendorKey, Vendor.FullName "
                       "ORDER BY Vendor.FullName"),
        db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({Value(ownKey())})) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    // Rows with a blank vendor name, such as receipt lines with no vendor, are left out of the
    // list.
    while (query.next())
        if (!query.value(1).toText().trimmed().isEmpty())
            cmbPrefVendor->addItem(query.value(1).toText(), int(query.value(0).toInteger()));
    // A failure part way through the read is reported, but the vendors already added stay in the
    // list.
    if (query.failed())
        Module1::ShowErrorList(m_connection.errors());
    // The stored preferred vendor is selected only if it is among the vendors received from.
    Module1::SelectComboItem(cmbPrefVendor,
                             std::int32_t(Module1::NumOrZero(m_item->value(QStringLiteral("PrefVendorKey")))));
}

void ProduDet::showStoredPicture()
{
    QPixmap picture;
    // A new item never shows a picture. Stored bytes that do not decode as an image also clear the
    // label. The picture is scaled to fit the label with its proportions kept.
    if (!pbNew && picture.loadFromData(m_picture->storedBytes()))
        Picture1->setPixmap(picture.scaled(Picture1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        Picture1->clear();
}

void ProduDet::applyKind(int kind)
{
    m_kind = kind;
    // The layout is kept in m_layout as well as applied, so later code can read what the current
    // kind shows.
    m_layout = itemKindLayout(kind);
    const ItemKindLayout &l = m_layout;
    field(QStringLiteral("PODescription"))->setVisible(l.receivingDescription);
    m_captions.value(QStringLiteral("podescription"))->setVisible(l.receivingDescription);
    m_descriptionCaption->setText(l.descriptionCaption);
    cmbTaxCode->setVisible(l.taxCode);
    m_captions.value(QStringLiteral("taxcode"))->setVisible(l.taxCode);
    cmbPaymentMethod->setVisible(l.paymentMethod);
    m_captions.value(QStringLiteral("paymentmethod"))->setVisible(l.paymentMethod);
    Frame2->setVisible(l.pricesFrame);
    Frame4->setVisible(l.limitsFrame);
    FrameDop->setVisible(l.extraFields);
    chkSubItem->setVisible(l.subItem);
    txtParent->setVisible(l.subItem);
    findChild<QPushButton *>(QStringLiteral("cmdParent"))->setVisible(l.subItem);
    FrameTax->setVisible(l.taxFrame);
    m_rateCaption->setText(l.rateCaption);
    m_discountNote->setVisible(l.discountNote);
    m_agencyCaption->setVisible(l.taxAgency);
    txtTaxAgency->setVisible(l.taxAgency);
    findChild<QPushButton *>(QStringLiteral("cmdTaxAgency"))->setVisible(l.taxAgency);
    Frame3->setVisible(l.componentsFrame);
    // Components are loaded only for kinds whose layout asks for them; for other kinds the grid
    // keeps what it held.
    if (l.loadComponents)
        loadComponents();
    QSize design = designSize();
    // heightTwips is converted at 1440 twips per inch, using the window's vertical DPI. For
    // example, 7200 twips at 96 DPI gives 480 px. The result only raises the design height and
    // never lowers it.
    if (l.heightTwips > 0)
        design.setHeight(std::max(design.height(), l.heightTwips * logicalDpiY() / 1440));
    // The stored place stays; the window is fitted to its screen as it shows.
    resize(design.boundedTo(core::ScreenFit::roomFor(*this)));
    markDirty();
}

void ProduDet::loadComponents()
{
    // The model lets go of the rows before they are reloaded. After a failed load the grid stays
    // empty instead of showing the previous rows.
    m_componentModel->setRecordset(nullptr);
    if (!m_components->load(pbInvKey, pbNew)) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    m_componentModel->setRecordset(&m_components->rows());
    // Widths are given in twips. An empty caption hides the column, so the key and code columns
    // below stay in the model but are not shown.
    const auto set = [this](const char *name, const QString &caption, int width, bool button) {
        const int column = m_componentModel->columnOf(QString::fromLatin1(name));
        grid::GridColumn settings;
        settings.caption = caption;
        settings.widthTwips = width;
        settings.hidden = caption.isEmpty();
        settings.button = button;
        m_componentModel->setColumnSettings(column, settings);
    };
    set("Pkey", {}, 0, false);
    set("Component", {}, 0, false);
    set("ProductCode", {}, 0, false);
    set("ProductGroup", {}, 0, false);
    set("FullName", QStringLiteral("Item name"), 1800, true);
    set("InvDescription", QStringLiteral("Description"), 2000, true);
    set("Quantity", QStringLiteral("Qty"), 900, false);
    markDirty();
}

// The save was refused because another user changed the item since the
// window read it (a receipt re-costed it): the clerk is told what changed,
// what was typed stays, and the window takes the stored row as the one it
// read, so that OK stores what was typed over it and leaves the rest as it
// stands now. False for any other failure.
bool ProduDet::takeOtherUsersChange()
{
    // Only a write-conflict error among the connection's errors counts as a change by another
    // user. A new item has no stored row to conflict with, so it always gives false.
    const bool conflict = std::any_of(m_connection.errors().cbegin(), m_connection.errors().cend(),
                                      [](const ProviderError &error) {
                                          return error.number == db::Recordset::WriteConflictError;
                                      });
    if (!conflict || pbNew)
        return false;
    auto stored = std::make_unique<ItemRecord>(m_connection);
    // Once a conflict is found, the result is true even when the stored row cannot be reread,
    // because the errors have already been shown and the save should not be retried.
    if (!stored->open(pbInvKey, false)) {
        Module1::ShowErrorList(m_connection.errors());
        return true;
    }
    if (!stored->isFound()) {
        tiz::ui::msgBox(QStringLiteral("This item was deleted by another user after it was opened. Nothing was "
                                       "saved."),
                        tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Error Message"));
        return true;
    }
    db::Recordset &mine = m_item->rows();
    // Values of the same kind are compared directly. Values of different kinds are compared by
    // their field text, so a change in kind with the same text does not count as a change.
    const auto same = [](const Value &a, const Value &b) {
        return a.kind() == b.kind() ? a == b : Module1::FieldText(a).toText() == Module1::FieldText(b).toText();
    };
    QStringList changes;
    // For each shown field, the value read when the window opened is compared with the value
    // stored now; columns not in the rowset are skipped.
    for (const ItemField &item : itemFields()) {
        const int column = mine.fieldIndex(item.column);
        if (column < 0)
            continue;
        const Value read = mine.originalValue(column);
        const Value now = stored->value(item.column);
        if (same(read, now))
            continue;
        changes << QStringLiteral("%1: %2 when you opened it, %3 now")
                       .arg(item.name(), toldValue(item, read), toldValue(item, now));
        // A box left as loaded shows the figure as it stands now.
        QLineEdit *box = field(item.column);
        // Only number boxes the clerk has not edited are refreshed. Typed figures and text boxes
        // keep what was typed.
        if (box && item.kind != ItemField::Kind::Text && shownAsStored(box)) {
            box->setText(shownNumber(item, now));
            m_shownNumbers.insert(box, box->text());
        }
    }
    // What the clerk changed goes onto the row as it stands now.
    for (int column = 0; column < mine.fieldCount(); ++column)
        if (!same(mine.value(column), mine.originalValue(column)))
            stored->setValue(mine.column(column).name, mine.value(column));
    // The fresh row replaces the old one, so the next save compares against the values stored now
    // and no longer conflicts.
    m_item = std::move(stored);
    tiz::ui::msgBox(QStringLiteral("Another user changed this item after you opened it:\n%1\n\nNothing was saved. "
                                   "What you typed is kept: press OK to store it over these changes.")
                        .arg(changes.isEmpty() ? QStringLiteral("(no figure shown here)") : changes.join(QLatin1Char('\n'))),
                    tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Item"));
    return true;
}

}  // namespace tiz::masterdata
