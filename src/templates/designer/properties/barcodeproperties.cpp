#include "templates/designer/properties/barcodeproperties.h"

#include "templates/designer/properties/barcodeoptions.h"
#include "templates/designer/properties/frmbarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <cmath>

namespace tiz::templates {

namespace barcodeproperties_detail {

// "#0.00": two decimals, at least one digit before the point.
QString millimetres(double twips)
{
    return QString::number(twips / BarCodeProperties::twipsPerMillimetre, 'f', 2);
}

// A size as typed: "." always, the locale's decimal mark too.
bool typedNumber(const QString &typed, double &value)
{
    bool ok = false;
    value = QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok)
        value = QLocale().toDouble(typed.trimmed(), &ok);
    return ok && std::isfinite(value);
}

// A size as the box holds it, in whole twips: millimetres with two decimals
// rarely make whole twips, and the fraction would be stored as float noise
// (1199.7720000000002). A box left as it was shown keeps the size as it was.
void readSize(const QLineEdit &box, double &size)
{
    if (box.text().trimmed() == millimetres(size))
        return;
    double typed = 0;
    if (typedNumber(box.text(), typed))
        size = std::round(typed * BarCodeProperties::twipsPerMillimetre);
}

// What each entry of the field list stands for: its data field and the
// caption the element stores with it.
constexpr int kFieldRole = Qt::UserRole;
constexpr int kCaptionRole = Qt::UserRole + 1;

void addField(QComboBox &list, const QString &shown, const QString &field, const QString &caption)
{
    list.addItem(shown);
    list.setItemData(list.count() - 1, field, kFieldRole);
    list.setItemData(list.count() - 1, caption, kCaptionRole);
}

// The entry of the element's own data field: the catalogue's entry of that
// field under the element's caption, else its first entry of that field,
// else an entry added for it (a field the band's catalogue does not offer),
// shown by its caption or, without one, by its name. Taken as it is, the
// entry leaves the element's field and caption as they were.
int ownFieldEntry(QComboBox &list, const BarCodeElement &code)
{
    int own = -1;
    for (int i = 1; i < list.count(); ++i) {
        if (list.itemData(i, kFieldRole).toString().compare(code.dataField.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (list.itemText(i).compare(code.caption.trimmed(), Qt::CaseInsensitive) == 0) {
            own = i;
            break;
        }
        if (own < 0)
            own = i;
    }
    if (own < 0) {
        const QString shown = code.caption.trimmed().isEmpty() ? code.dataField.trimmed() : code.caption.trimmed();
        addField(list, shown, code.dataField, code.caption);
        return list.count() - 1;
    }
    list.setItemData(own, code.dataField, kFieldRole);
    list.setItemData(own, code.caption, kCaptionRole);
    return own;
}

}  // namespace barcodeproperties_detail

void BarCodeProperties::fill(frmBarCode &dialog, const TemplateElement &element,
                             const TemplateFieldCatalogue &catalogue)
{
    using namespace barcodeproperties_detail;
    const auto &code = std::get<BarCodeElement>(element.content);
    dialog.pbChange = false;
    QComboBox &list = *dialog.cmbField();
    list.clear();
    addField(list, QString(), QString(), QString());
    for (int i = 1; i < TemplateFieldCatalogue::EntryCount; ++i) {
        const TemplateFieldEntry &entry = catalogue.entry(element.band, i);
        const QString caption = entry.caption.trimmed();
        if (!caption.isEmpty())
            addField(list, caption, entry.code, caption);
    }
    dialog.txtCode()->setText(code.constantCode.trimmed());
    dialog.chkWCode()->setChecked(code.textMode == QLatin1String("R1"));
    // The list shows the element's own data field, whatever its caption.
    if (code.dataField.isEmpty()) {
        dialog.optCodeText(0)->setChecked(true);
    } else {
        dialog.optCodeText(1)->setChecked(true);
        list.setCurrentIndex(ownFieldEntry(list, code));
    }
    dialog.Option1(code.orientation != 50 ? 1 : 0)->setChecked(true);
    dialog.optBarCode(NumberBarCode(code.symbology))->setChecked(true);
    dialog.txtHeight()->setText(millimetres(element.height));
    dialog.txtWidth()->setText(millimetres(element.width));
    dialog.txtTop()->setText(millimetres(element.top));
    dialog.txtLeft()->setText(millimetres(element.left));
}

TemplateElement BarCodeProperties::applied(const frmBarCode &dialog, const TemplateElement &element)
{
    using namespace barcodeproperties_detail;
    TemplateElement result = element;
    auto &code = std::get<BarCodeElement>(result.content);
    code.constantCode = dialog.txtCode()->text().trimmed();
    code.orientation = dialog.Option1(1)->isChecked() ? 51 : 50;
    const QComboBox &list = *dialog.cmbField();
    if (!dialog.optCodeText(0)->isChecked() && list.currentIndex() >= 1) {
        code.dataField = list.currentData(kFieldRole).toString();
        code.caption = list.currentData(kCaptionRole).toString();
    } else {
        code.dataField.clear();
        code.caption.clear();
    }
    code.textMode = dialog.chkWCode()->isChecked() ? QStringLiteral("R1") : QString();
    const int option = dialog.selectedBarCode();
    if (option >= 0)
        code.symbology = QString::fromLatin1(barCodeOptions[std::size_t(option)].word);
    readSize(*dialog.txtHeight(), result.height);
    readSize(*dialog.txtWidth(), result.width);
    readSize(*dialog.txtTop(), result.top);
    readSize(*dialog.txtLeft(), result.left);
    return result;
}

}  // namespace tiz::templates
