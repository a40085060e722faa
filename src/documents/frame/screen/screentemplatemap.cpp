#include "documents/frame/screen/screentemplatemap.h"

namespace tiz::documents {

const QList<ScreenTemplateTarget> &salesScreenTemplateMap()
{
    using C = CaptionTarget;
    using E = TemplateEffect;
    static const QList<ScreenTemplateTarget> map = {
        { 0, C::Widget, "lblCaption", nullptr, { "lblCaption" } },
        { 1, C::Widget, "lblLabels(60)", nullptr, { "lblLabels(60)", "txtCustomNomer", "cmdCustomer" } },
        { 2, C::Widget, "lblLabels(10)", nullptr,
          { "lblLabels(10)", "txtFields(28)", "txtFields(27)", "txtFields(26)", "txtFields(25)", "txtFields(30)" } },
        { 3, C::Widget, "lblLabels(5)", nullptr,
          { "lblLabels(5)", "txtFields(5)", "txtFields(6)", "txtFields(7)", "txtFields(8)", "txtFields(31)" } },
        { 4, C::Widget, "lblLabels(1)", nullptr, { "lblLabels(1)" } },
        { 5, C::Widget, "lblLabels(3)", nullptr, { "lblLabels(3)", "txtFields(3)", "Command1" } },
        { 6, C::Widget, "lblLabels(57)", nullptr, { "lblLabels(57)", "txtFields(32)", "Command2" } },
        { 7, C::Widget, "lblLabels(27)", nullptr, { "lblLabels(27)", "txtFields(29)" } },
        { 8, C::Widget, "lblLabels(25)", nullptr, { "lblLabels(25)", "txtFields(22)" } },
        { 9, C::Widget, "lblLabels(56)", nullptr, { "lblLabels(56)", "txtFields(33)", "Command3" } },
        { 10, C::Widget, "lblLabels(4)", nullptr, { "lblLabels(4)", "cmbPaymentTerms" } },
        { 11, C::Widget, "lblLabels(87)", nullptr, { "lblLabels(87)", "txtFields(34)" } },
        { 12, C::Widget, "lblLabels(44)", nullptr, { "lblLabels(44)", "cmbShipVia" } },
        { 13, C::Widget, "lblLabels(9)", nullptr, { "lblLabels(9)", "txtFields(9)" } },
        { 14, C::Widget, "lblLabels(2)", nullptr, { "lblLabels(2)", "txtFields(2)" } },
        { 15, C::Widget, "lblLabels(20)", nullptr, { "lblLabels(20)", "txtFields(19)", "cmbComments" } },
        { 16, C::Widget, "lblLabels(21)", nullptr, { "lblLabels(21)", "cmbGroup" } },
        { 17, C::Widget, "lblLabels(70)", nullptr, { "lblLabels(70)", "cmbWarehouse" } },
        { 18, C::Widget, "lblLabels(22)", nullptr, { "lblLabels(22)", "txtFields(21)" } },
        { 19, C::Widget, "cmdPaid", nullptr, { "cmdPaid", "txtPaid" } },
        { 20, C::Widget, "lblLabels(13)", nullptr, { "lblLabels(13)", "txtFields(13)" } },
        { 21, C::Widget, "lblLabels(14)", nullptr, { "lblLabels(14)", "txtFields(14)" } },
        { 22, C::Widget, "lblLabels(16)", "lblLabels(15)",
          { "lblLabels(16)", "lblLabels(15)", "txtFields(16)", "txtFields(15)", "chkFields(0)", "chkFields(1)" } },
        { 23, C::Widget, "lblLabels(23)", "lblLabels(24)",
          { "lblLabels(23)", "lblLabels(24)", "txtFields(23)", "txtFields(24)", "chkFields(5)", "chkFields(6)" } },
        { 24, C::Widget, "lblLabels(17)", nullptr, { "lblLabels(17)", "txtFields(17)" } },
        { 25, C::Widget, "lblLabels(18)", nullptr, { "lblLabels(18)", "txtFields(18)" } },
        { 26, C::Column, "ProductCode", nullptr, {} },
        { 27, C::Column, "Description", nullptr, {} },
        { 28, C::Column, "Taxable", nullptr, {} },
        { 29, C::Column, "Quantity", nullptr, {} },
        { 30, C::Column, "UnitPrice", nullptr, {} },
        { 31, C::Column, "Extention", nullptr, {} },
        { 32, C::Column, "Serial", nullptr, {}, E::Serialized },
        { 33, C::Column, "Location", nullptr, {}, E::ItemLocation },
        { 34, C::Column, "Vendor", nullptr, {} },
        { 35, C::Widget, "lblLabels(12)", "lblLabels(11)",
          { "lblLabels(12)", "lblLabels(11)", "txtFields(12)", "txtFields(11)" } },
        { 36, C::Widget, "chkFields(0)", nullptr, { "chkFields(0)" } },
        { 37, C::Widget, "chkFields(5)", nullptr, { "chkFields(5)" } },
        { 38, C::Widget, "chkFields(1)", nullptr, { "chkFields(1)" } },
        { 39, C::Widget, "chkFields(6)", nullptr, { "chkFields(6)" } },
        { 40, C::None, nullptr, nullptr, { "chkCalcPrice" }, E::CalculatePrice },
        { 42, C::Column, "Warranty", nullptr, {} },
    };
    return map;
}

const ScreenTemplateTarget *findTarget(const QList<ScreenTemplateTarget> &map, int index)
{
    for (const ScreenTemplateTarget &target : map)
        if (target.index == index)
            return &target;
    return nullptr;
}

int printLabelIndexOf(const QString &objectName)
{
    static const QString prefix = QStringLiteral("lblLabels(");
    if (!objectName.startsWith(prefix) || !objectName.endsWith(QLatin1Char(')')))
        return -1;
    bool ok = false;
    const int index = objectName.mid(prefix.size(), objectName.size() - prefix.size() - 1).toInt(&ok);
    return ok ? index : -1;
}

QMap<int, QString> printCaptionsOfBoxes(const QList<ScreenTemplateTarget> &map, const QMap<int, QString> &boxCaptions)
{
    QMap<int, QString> captions;
    for (auto it = boxCaptions.cbegin(); it != boxCaptions.cend(); ++it) {
        const ScreenTemplateTarget *target = findTarget(map, it.key());
        if (!target || target->captionTarget != CaptionTarget::Widget)
            continue;
        if (const int label = printLabelIndexOf(QString::fromLatin1(target->target)); label >= 0)
            captions.insert(label, it.value());
        if (target->percentTarget)
            if (const int label = printLabelIndexOf(QString::fromLatin1(target->percentTarget)); label >= 0)
                captions.insert(label, it.value() + QLatin1Char('%'));
    }
    return captions;
}

}  // namespace tiz::documents
