// The item editor's commands: saving, prices, pickers, picture and stock.
#include "core/editors/recordpickers.h"
#include "core/fillers/pickhandlers.h"
#include "core/files/helpcontents.h"
#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/decimals/numericconversion.h"
#include "core/settings/globals.h"
#include "core/windows/detaillines.h"
#include "core/windows/dialogs/messages.h"
#include "db/storednumber.h"
#include "masterdata/item/componentwriter.h"
#include "masterdata/item/frmproductimage.h"
#include "masterdata/item/itemcomponents.h"
#include "masterdata/item/itemfield.h"
#include "masterdata/item/itempicture.h"
#include "masterdata/item/itemrecord.h"
#include "masterdata/item/itemsaver.h"
#include "masterdata/item/itemstock.h"
#include "masterdata/item/pricecalculation.h"
#include "masterdata/item/produdet.h"
#include "masterdata/windowposition.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "preview/window/previewopener.h"
#include "templates/designer/opentemplatedesigner.h"
#include "templates/labels/labelbc.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QTextEdit>

namespace tiz::masterdata {

namespace {

// The one picker form used for both item and vendor picks; the regim passed with each request
// chooses which records it lists.
const QString kPickerForm = QStringLiteral("CustomerListN");

// An empty or blank box counts as 0, so a cleared price or percent is written and calculated as
// zero rather than refused.
double typedNumber(const QLineEdit *box)
{
    return box->text().trimmed().isEmpty() ? 0 : modFunctions::ToDouble(Value(box->text().trimmed()));
}

// A computed price as its column keeps it, shown with every place it keeps
// (at least the price decimals), so that what the box shows is what is stored.
QString computedPriceText(const QString &column, double value)
{
    // Widens the configured price format so it shows every place the column keeps. For example,
    // with "#0.00" and a column keeping 4 places, point is 2 and shown is 2, so "##" is added,
    // giving "#0.00##". A format without a point, such as "#0", first gets a "." and then one "#"
    // per kept place.
    const int places = schema::StoredNumber::placesOf(QStringLiteral("Product"), column);
    QString format = Module1::gPriceFormat.isEmpty() ? QStringLiteral("#0.00") : Module1::gPriceFormat;
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const qsizetype shown = point < 0 ? 0 : format.size() - point - 1;
    if (point < 0)
        format += QLatin1Char('.');
    format += QString(std::max<qsizetype>(0, places - shown), QLatin1Char('#'));
    // The value is first cut to the places the column keeps, so the text matches what the save
    // will store.
    return grid::NumberPattern(format).format(schema::StoredNumber::kept(QStringLiteral("Product"), column, value));
}

}  // namespace

// Shows the message, moves focus to the offending box when one is given, and returns false so
// callers can write "return refuse(...)".
bool ProduDet::refuse(const QString &text, const QString &title, QWidget *focus)
{
    tiz::ui::msgBox(text, tiz::ui::vbOKOnly, title);
    if (focus)
        focus->setFocus();
    return false;
}

// Checks run in order and stop at the first refusal: the name, the parent, uniqueness of bar code
// and full name, then each Product box's type and length, then the tax rate. fullName is filled
// even when a later check refuses.
bool ProduDet::validate(QString &fullName)
{
    QLineEdit *code = field(QStringLiteral("ProductName"));
    code->setText(code->text().trimmed());
    // A sub-item's full name joins parent and own name, e.g. parent "Tools" and name "Saw" give
    // "Tools:Saw".
    fullName = chkSubItem->isChecked() ? txtParent->text() + QLatin1Char(':') + code->text() : code->text();
    if (code->text().isEmpty())
        return refuse(QStringLiteral("You must enter a Item Name"), {}, code);
    if (chkSubItem->isChecked() && txtParent->text().trimmed().isEmpty())
        return refuse(QStringLiteral("You must select a Parent Name"), {}, txtParent);
    QLineEdit *barCode = field(QStringLiteral("ProductCode"));
    const QString bar = barCode->text().trimmed();
    // A shop's own codes save whatever their form: only uniqueness is
    // checked here. A label that cannot draw a code says so when it prints.
    const auto barInUse = m_item->barCodeInUse(bar, ownKey());
    // The name is looked up only when the bar-code lookup worked; an empty optional from either
    // lookup means a database failure, not "not in use".
    const auto nameInUse = barInUse ? m_item->fullNameInUse(fullName.trimmed(), ownKey()) : std::nullopt;
    if (!barInUse || !nameInUse) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    if (*barInUse)
        return refuse(QStringLiteral("Sorry, but this Bar Code in use.\r Try to use another code."),
                      QStringLiteral("Bar Code"), code);
    if (*nameInUse)
        return refuse(QStringLiteral("Sorry, but this Item Name already exists.\r Try to use another name."),
                      QStringLiteral("Item name"), code);
    // The key column is skipped because it is never typed in, and a column without a box is
    // skipped too.
    for (const ItemField &item : itemFields()) {
        QLineEdit *box = field(item.column);
        if (!box || item.column == QLatin1String("ProductKey"))
            continue;
        const QString text = box->text().trimmed();
        if (item.kind != ItemField::Kind::Text && !text.isEmpty() && !Module1::IsNumeric(Value(text)))
            return refuse(QStringLiteral("The ") + item.caption + QStringLiteral("  must be numeric"), item.caption,
                          box);
        const int size = m_item->definedSize(item.column);
        // A defined size of 0 or less means no limit is known, so no length check is made.
        if (item.kind == ItemField::Kind::Text && size > 0 && text.size() > size)
            return refuse(QStringLiteral("The %1 is too long: at most %2 characters fit.")
                              .arg(item.caption.trimmed())
                              .arg(size),
                          item.caption, box);
    }
    if (m_layout.taxFrame && !txtRate->text().trimmed().isEmpty() && !Module1::IsNumeric(Value(txtRate->text().trimmed())))
        return refuse(QStringLiteral("The ") + m_layout.rateCaption + QStringLiteral("  must be numeric"),
                      m_layout.rateCaption, txtRate);
    return true;
}

// True only when the box's text is still exactly the text the load put there; a box missing from
// m_shownNumbers, such as a new item's box or one replaced by Calculate, counts as changed.
bool ProduDet::shownAsStored(const QLineEdit *box) const
{
    // A price shown at the price decimals holds more places than it shows.
    const auto shown = m_shownNumbers.constFind(box);
    return shown != m_shownNumbers.constEnd() && *shown == box->text();
}

// Copies the boxes, checks and combos into the item row. ok collects every failure with &=, so a
// failed setValue does not stop the later ones; the caller reports the connection errors once.
bool ProduDet::writeRow(const QString &fullName)
{
    bool ok = true;
    for (const ItemField &item : itemFields()) {
        if (item.column == QLatin1String("ProductKey"))
            continue;
        if (item.kind == ItemField::Kind::MultiLine) {
            ok &= m_item->setValue(item.column, Module1::FieldText(Value(m_comments->toPlainText())));
            continue;
        }
        QLineEdit *box = field(item.column);
        if (item.kind == ItemField::Kind::Text)
            ok &= m_item->setValue(item.column, Module1::FieldText(Value(box->text())));
        else if (!shownAsStored(box))
            ok &= m_item->setValue(item.column, Value(typedNumber(box)));
    }
    // In the tax layout the rate box stands in for SalesPrice and follows the same untouched-box
    // rule.
    if (m_layout.taxFrame && !shownAsStored(txtRate))
        ok &= m_item->setValue(QStringLiteral("SalesPrice"), Value(typedNumber(txtRate)));
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        ok &= m_item->setValue(it.key(), Value(it.value()->isChecked() ? 1 : 0));
    ok &= m_item->setValue(QStringLiteral("MethodList"), cmbMethodList->currentText().trimmed());
    // A discount item shows no price method: the stored one says whether it
    // takes a percent or a fixed amount off, and stays.
    if (m_kind != kDiscount)
        ok &= m_item->setValue(QStringLiteral("MethodSales"), cmbMethodSales->currentText().trimmed());
    ok &= m_item->setValue(QStringLiteral("KeyCode"), Module1::FieldText(Value(cmbDepartment->currentText())));
    // A combo entry with no numeric key gives 0 from toInt(), and any negative key is also stored
    // as 0.
    ok &= m_item->setValue(QStringLiteral("TaxCode"), Value(std::max(0, cmbTaxCode->currentData().toInt())));
    ok &= m_item->setValue(QStringLiteral("PaymentMethod"), Value(std::max(0, cmbPaymentMethod->currentData().toInt())));
    ok &= m_item->setValue(QStringLiteral("TemplateKey"), Value(std::max(0, cmbTemplate->currentData().toInt())));
    // With no vendor chosen (index -1) the column is set to null rather than 0.
    ok &= m_item->setValue(QStringLiteral("PrefVendorKey"),
                           cmbPrefVendor->currentIndex() >= 0 ? Value(cmbPrefVendor->currentData().toInt())
                                                              : Value::null());
    ok &= m_item->setValue(QStringLiteral("FullName"), fullName.trimmed());
    // A blank purchase description takes the sales description.
    if (Module1::FieldText(m_item->value(QStringLiteral("PODescription"))).toText().isEmpty())
        ok &= m_item->setValue(QStringLiteral("PODescription"), m_item->value(QStringLiteral("InvDescription")));
    ok &= m_item->setValue(QStringLiteral("ProdType"), Value(m_kind));
    const auto parent = std::int32_t(Module1::NumOrZero(m_item->value(QStringLiteral("Parent"))));
    // The row is a sub-item only when it has a parent key above 0 and the box is ticked; otherwise
    // both Sublevel and Parent are cleared, so a ticked box with no picked parent saves as a
    // top-level item.
    const bool sub = parent > 0 && chkSubItem->isChecked();
    ok &= m_item->setValue(QStringLiteral("Sublevel"), Value(sub ? 1 : 0));
    ok &= m_item->setValue(QStringLiteral("Parent"), Value(sub ? parent : 0));
    ok &= m_item->setValue(QStringLiteral("UserKey"), Value(Module1::gUserKey));
    ok &= m_item->setValue(QStringLiteral("DateEdit"), Value(QDateTime::currentDateTime()));
    return ok;
}

// Leaves lines empty and returns true when the kind has no components or they were never loaded,
// so the save does not touch component rows.
bool ProduDet::saveComponents(std::optional<QList<ComponentLine>> &lines)
{
    if (!m_layout.loadComponents || !m_components->isLoaded())
        return true;
    db::Recordset &rows = m_components->rows();
    // Pushes any pending grid edit into the recordset before its lines are read.
    if (!rows.update())
        return false;
    if (rows.recordCount() > 0)
        Module1::AddMissingComponents(m_connection, rows);
    lines = m_components->lines();
    // cycleRefusal gives no value when its lookup failed and an empty text when the components
    // form no loop back to this item; any other text is shown to the user.
    const auto refusal = ComponentWriter(m_connection).cycleRefusal(ownKey(), *lines, m_components->names());
    if (!refusal) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    if (!refusal->isEmpty())
        return refuse(*refusal, QStringLiteral("Components"), DataGrid1);
    return true;
}

// The save runs in a fixed order: validate, finish the component rows, copy the boxes into the
// row, then save item, picture and components together. Each step that fails stops the save and
// keeps the dialog open.
bool ProduDet::okClicked()
{
    QString fullName;
    if (!validate(fullName))
        return false;
    std::optional<QList<ComponentLine>> lines;
    if (!saveComponents(lines))
        return false;
    if (!writeRow(fullName)) {
        showSaveFailure({});
        return false;
    }
    ItemSaver saver(m_connection);
    if (!saver.save(*m_item, *m_picture, lines)) {
        // The generic failure is shown only when takeOtherUsersChange returns false.
        if (!takeOtherUsersChange())
            showSaveFailure(saver.failure());
        return false;
    }
    // The saved key and full name are handed back through the pb members before the dialog closes.
    pbInvKey = saver.savedKey();
    pbInvNomer = m_item->value(QStringLiteral("FullName")).toText();
    pbNeedSave = true;
    // Disabling OK stops a second save, and reject() asks for confirmation only while OK is
    // enabled.
    cmdOK->setEnabled(false);
    QDialog::accept();
    return true;
}

// A specific failure text is shown on its own; with none, the connection's collected errors are
// listed instead.
void ProduDet::showSaveFailure(const QString &failure)
{
    pbNeedSave = false;
    if (!failure.isEmpty())
        tiz::ui::msgBox(failure, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
    else
        Module1::ShowErrorList(m_connection.errors());
}

// Builds the price inputs from the boxes and combos, refuses a margin that RefusedMargin rejects
// with focus on its percent box, and writes back only prices that changed.
void ProduDet::calculateClicked()
{
    ItemPrices prices;
    prices.cost = typedNumber(field(QStringLiteral("YourCost")));
    prices.listPrice = typedNumber(field(QStringLiteral("ListPrice")));
    prices.salesPrice = typedNumber(field(QStringLiteral("SalesPrice")));
    prices.methodList = cmbMethodList->currentText();
    prices.percentList = typedNumber(field(QStringLiteral("PercentList")));
    prices.methodSales = cmbMethodSales->currentText();
    prices.percentSales = typedNumber(field(QStringLiteral("PercentSales")));
    const MarginRefusal refused = RefusedMargin(prices);
    if (!refused.text.isEmpty()) {
        refuse(refused.text, QStringLiteral("Calculate"), field(refused.percentColumn));
        return;
    }
    const ItemPrices result = CalculatePrices(prices);
    const std::pair<const char *, std::pair<double, double>> computed[] = {
        { "ListPrice", { prices.listPrice, result.listPrice } },
        { "SalesPrice", { prices.salesPrice, result.salesPrice } },
    };
    for (const auto &[column, change] : computed) {
        // An unchanged price keeps its loaded text, and with it the places shownAsStored protects.
        if (change.first == change.second)
            continue;
        QLineEdit *box = field(QLatin1String(column));
        box->setText(computedPriceText(QLatin1String(column), change.second));
        // The box now holds the computed price, not the one it was loaded with.
        m_shownNumbers.remove(box);
    }
    markDirty();
}

// Gives no value only when the picker form is not installed, after saying so; any other result,
// including a pick that returned nothing, comes back as a key, with nothing turned into 0.
std::optional<std::int32_t> ProduDet::pickRecord(const QString &regim, std::int32_t current)
{
    if (!core::RecordPickers::isInstalled(kPickerForm)) {
        tiz::ui::msgBox(regim == QLatin1String("Vendor") ? QStringLiteral("The vendor picker is not available yet.")
                                                         : QStringLiteral("The item picker is not available yet."));
        return std::nullopt;
    }
    core::PickerRequest request{kPickerForm, regim, current, this};
    return core::RecordPickers::pick(request).value_or(0);
}

QString ProduDet::shownName(const std::optional<QString> &name)
{
    if (!name)
        Module1::ShowErrorList(m_connection.errors());
    return name.value_or(QString());
}

// A key below 1, or this item's own key, clears the parent, so an item is never its own parent.
void ProduDet::parentPickerClicked()
{
    const auto current = std::int32_t(Module1::NumOrZero(m_item->value(QStringLiteral("Parent"))));
    const auto key = pickRecord(QStringLiteral("Product"), current);
    if (!key)
        return;
    if (*key < 1 || *key == ownKey()) {
        m_item->setValue(QStringLiteral("Parent"), Value(0));
        txtParent->clear();
    } else {
        m_item->setValue(QStringLiteral("Parent"), Value(*key));
        txtParent->setText(shownName(Module1::GetProductName(m_connection, *key)));
    }
    markDirty();
}

// Unlike the parent, a key below 1 leaves the tax agency as it was.
void ProduDet::taxAgencyPickerClicked()
{
    const auto current = std::int32_t(Module1::NumOrZero(m_item->value(QStringLiteral("TaxAgency"))));
    const auto key = pickRecord(QStringLiteral("Vendor"), current);
    if (!key || *key < 1)
        return;
    m_item->setValue(QStringLiteral("TaxAgency"), Value(*key));
    txtTaxAgency->setText(shownName(Module1::GetVendorName(m_connection, *key)));
    markDirty();
}

// The current component is offered to the picker only when an existing row is selected; otherwise
// -1 is passed.
void ProduDet::pickComponent(bool newRow)
{
    db::Recordset &rows = m_components->rows();
    const std::int32_t current =
        newRow || rows.currentRow() < 0 ? -1 : std::int32_t(Module1::NumOrZero(rows.value(QStringLiteral("Component"))));
    const auto key = pickRecord(QStringLiteral("Product"), current);
    if (!key)
        return;
    // A key below 1 adds nothing to a new row, but for an existing row it is still passed to pick.
    if (*key < 1 && (newRow || rows.currentRow() < 0))
        return;
    if (!m_components->pick(*key, ownKey(), newRow))
        Module1::ShowErrorList(m_connection.errors());
    markDirty();
}

// An empty path from the file dialog forgets any earlier choice, and the picture shown is left as
// it is.
void ProduDet::imageClicked()
{
    const QString path =
        tiz::ui::openFileName(QStringLiteral("Open"), QStringLiteral("Graphic Files (*.bmp *.gif *.jpg *.jpeg *.wmf *.ico)"));
    if (path.isEmpty()) {
        m_picture->forgetChoice();
        return;
    }
    // Read once: the bytes shown are the bytes stored, however the file
    // changes before the save.
    QString problem;
    const std::optional<QByteArray> bytes = ItemPicture::readFile(path, &problem);
    if (!bytes) {
        tiz::ui::msgBox(problem, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        return;
    }
    QPixmap picture;
    // A file that reads but does not decode as an image is refused before it is chosen, so only
    // pictures that can be shown are ever stored.
    if (!picture.loadFromData(*bytes)) {
        tiz::ui::msgBox(QStringLiteral("The file \"%1\" is not a picture this program can show.").arg(path),
                        tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        return;
    }
    m_picture->choose(path, *bytes);
    // The preview is scaled to the label's size, keeping its proportions.
    Picture1->setPixmap(picture.scaled(Picture1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    markDirty();
}

void ProduDet::removeImageClicked()
{
    m_picture->remove();
    Picture1->clear();
    markDirty();
}

// Shows a newly chosen picture first, otherwise the stored one unless it was removed; with
// neither, the window gets an empty pixmap.
void ProduDet::enlargeClicked()
{
    QPixmap picture;
    if (!m_picture->chosenFile().isEmpty())
        picture.loadFromData(m_picture->chosenBytes());
    else if (!m_picture->isRemoved())
        picture.loadFromData(m_picture->storedBytes());
    frmProductImage window(picture, this);
    tiz::ui::execModal(window);
}

// Toggles the per-location stock grid, reopening its rows each time. An item not yet saved has no
// stock, so nothing happens.
void ProduDet::onLocationsClicked()
{
    if (ownKey() < 1)
        return;
    const bool show = DataGrid2->isHidden();
    // The model is detached before the old recordset is destroyed by the reassignment below, so it
    // never refers to a deleted recordset.
    m_locationModel->setRecordset(nullptr);
    m_locationRows = std::make_unique<db::Recordset>();
    // On failure the grid keeps its previous visibility and the model stays detached.
    if (!OpenLocationStock(m_connection, *m_locationRows, ownKey())) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    m_locationModel->setRecordset(m_locationRows.get());
    // Column 0 carries the row key and is hidden; column widths are given in twips.
    grid::GridColumn key;
    key.hidden = true;
    m_locationModel->setColumnSettings(0, key);
    grid::GridColumn location;
    location.caption = QStringLiteral("Location");
    location.widthTwips = 1500;
    m_locationModel->setColumnSettings(1, location);
    grid::GridColumn qty;
    qty.caption = QStringLiteral("Qty");
    qty.widthTwips = 800;
    qty.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_locationModel->setColumnSettings(2, qty);
    DataGrid2->setVisible(show);
    if (show)
        DataGrid2->setFocus();
}

void ProduDet::helpClicked()
{
    tiz::core::openHelp(windowTitle());
}

void ProduDet::printClicked()
{
    const QString name = field(QStringLiteral("ProductName"))->text().trimmed();
    if (name.isEmpty())
        return;
    // The preview reads the stored row; an item never saved has none.
    if (ownKey() < 1) {
        tiz::ui::msgBox(QStringLiteral("Save the item before printing its label."), tiz::ui::vbOKOnly,
                        QStringLiteral("Print"));
        return;
    }
    preview::PrintRequest request;
    request.kind = pbRegim;
    request.records = {{ownKey(), name}};
    // The first two template entries carry no usable key, so they send 0.
    request.templateKey = cmbTemplate->currentIndex() >= 2 ? cmbTemplate->currentData().toInt() : 0;
    request.print = false;
    preview::openTemplatePreview(request, preview::PreviewShow::Modal, this);
}

void ProduDet::labelClicked()
{
    const QString code = field(QStringLiteral("ProductCode"))->text();
    if (code.trimmed().isEmpty())
        return;
    // The price goes to the label with two decimals, e.g. 3.5 becomes "3.50".
    templates::openLabelWizard(code, field(QStringLiteral("InvDescription"))->text(),
                               QString::number(typedNumber(field(QStringLiteral("SalesPrice"))), 'f', 2), this);
}

// Does nothing unless a real template (index 2 or later) is chosen.
void ProduDet::labelTemplateClicked()
{
    if (cmbTemplate->currentIndex() < 2)
        return;
    templates::openTemplateDesigner(m_connection,
                                    templates::TemplateDesignerRequests::itemLabel(
                                        cmbTemplate->currentData().toInt(), field(QStringLiteral("ProductCode"))->text(), 1019),
                                    this);
}

// Built once on first use and shared by every item editor, so all of them read and write the same
// two stored values.
const WindowPosition &ProduDet::placement()
{
    static const WindowPosition position(QStringLiteral("ProductDetLeft"), QStringLiteral("ProductDetTop"));
    return position;
}

// Every way of closing passes through here, so the position is stored on OK and Cancel alike.
void ProduDet::done(int result)
{
    // A position that cannot be stored only means the default next time.
    placement().save(*this);
    QDialog::done(result);
}

// Declining the confirmation keeps the dialog open; closing clears pbNeedSave so the caller sees
// nothing saved.
void ProduDet::reject()
{
    if (cmdOK->isEnabled() && !Module1::ConfirmCloseWithoutSave())
        return;
    pbNeedSave = false;
    QDialog::reject();
}

// Records the key each lookup combo now shows, with 0 for the first two entries, so a later
// cancelled "<Add new>" can go back to it.
void ProduDet::rememberComboKeys()
{
    for (QComboBox *combo : {cmbTaxCode, cmbPaymentMethod, cmbTemplate})
        m_comboKeys[combo] = combo->currentIndex() >= 2 ? combo->currentData().toInt() : 0;
}

// Ignored until the load has finished, so filling the combos does not open editors or mark the
// item changed.
void ProduDet::lookupComboChosen(QComboBox *combo)
{
    if (!m_loadEnd)
        return;
    // The key shown before: a cancelled "<Add new>" goes back to it.
    std::int32_t key = m_comboKeys.value(combo, 0);
    if (combo == cmbTaxCode) {
        Module1::PickTaxCode(m_connection, combo, key);
    } else if (combo == cmbPaymentMethod) {
        Module1::PickPaymentMethod(m_connection, combo, key, {});
    } else {
        // m_loadEnd is cleared around the template picker so combo changes it makes do not come
        // back into this handler; it also receives the dialog's x() and y() position.
        m_loadEnd = false;
        Module1::PickTemplate(m_connection, combo, key, pbRegim, y(), x());
        m_loadEnd = true;
    }
    // The keys are remembered again after every choice, so the next cancel returns to this one.
    rememberComboKeys();
    markDirty();
}

}  // namespace tiz::masterdata
