#include "templates/designer/properties/barcodeproperties.h"

#include "templates/designer/properties/barcodeoptions.h"
#include "templates/designer/properties/frmbarcode.h"
#include "templates/utilities/findcomboitem.h"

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

}  // namespace barcodeproperties_detail

void BarCodeProperties::fill(frmBarCode &dialog, const TemplateElement &element,
                             const TemplateFieldCatalogue &catalogue)
{
    using namespace barcodeproperties_detail;
    const auto &code = std::get<BarCodeElement>(element.content);
    dialog.pbChange = false;
    QComboBox &list = *dialog.cmbField();
    list.clear();
    list.addItem(QString());
    for (int i = 1; i < TemplateFieldCatalogue::EntryCount; ++i) {
        const QString caption = catalogue.entry(element.band, i).caption.trimmed();
        if (!caption.isEmpty())
            list.addItem(caption);
    }
    dialog.txtCode()->setText(code.constantCode.trimmed());
    dialog.chkWCode()->setChecked(code.textMode == QLatin1String("R1"));
    if (code.dataField.isEmpty()) {
        dialog.optCodeText(0)->setChecked(true);
    } else {
        dialog.optCodeText(1)->setChecked(true);
        list.setCurrentIndex(modFunctions::FindComboItem(list, code.caption));
    }
    dialog.Option1(code.orientation != 50 ? 1 : 0)->setChecked(true);
    dialog.optBarCode(NumberBarCode(code.symbology))->setChecked(true);
    dialog.txtHeight()->setText(millimetres(element.height));
    dialog.txtWidth()->setText(millimetres(element.width));
    dialog.txtTop()->setText(millimetres(element.top));
    dialog.txtLeft()->setText(millimetres(element.left));
}

TemplateElement BarCodeProperties::applied(const frmBarCode &dialog, const TemplateElement &element,
                                           const TemplateFieldCatalogue &catalogue)
{
    using namespace barcodeproperties_detail;
    TemplateElement result = element;
    auto &code = std::get<BarCodeElement>(result.content);
    code.constantCode = dialog.txtCode()->text().trimmed();
    code.orientation = dialog.Option1(1)->isChecked() ? 51 : 50;
    const QComboBox &list = *dialog.cmbField();
    if (!dialog.optCodeText(0)->isChecked() && !list.currentText().isEmpty()) {
        code.dataField.clear();
        code.caption = list.currentText().trimmed();
        const int p = list.currentIndex();
        if (p >= 1 && p <= catalogue.count(element.band))
            code.dataField = catalogue.entry(element.band, p).code;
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
