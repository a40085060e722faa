#include "documents/pos/posoptions.h"

#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"

namespace tiz::documents {

namespace posoptions_detail {

    QString stored(const QString &path, const char *key, const QString &fallback)
    {
        return modINI::GetProfileValue(path, PosOptions::kSection, QLatin1String(key), fallback);
    }

    double storedNumber(const QString &path, const char *key, double fallback)
    {
        const QString text = stored(path, key, QString::number(fallback));
        return PosOptions::number(text).value_or(0);
    }

    int storedWhole(const QString &path, const char *key, int fallback)
    {
        return int(storedNumber(path, key, fallback));
    }

}  // namespace posoptions_detail

std::optional<double> PosOptions::number(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    if (!Module1::IsNumeric(tiz::Value(text)))
        return std::nullopt;
    return modFunctions::ToDouble(tiz::Value(text));
}

PosOptions PosOptions::read(const QString &path)
{
    using namespace posoptions_detail;
    PosOptions o;
    o.Group = stored(path, "Group", o.Group);
    o.Warehouse = storedWhole(path, "Warehouse", o.Warehouse);
    o.Template = storedWhole(path, "Template", o.Template);
    o.Customer = storedWhole(path, "Customer", o.Customer);
    o.Preview = storedWhole(path, "Preview", o.Preview);
    o.ShowDiscount = storedWhole(path, "ShowDiscount", o.ShowDiscount);
    o.ShowTax = storedWhole(path, "ShowTax", o.ShowTax);
    o.InclTax = storedWhole(path, "InclTax", o.InclTax);
    o.Navigation = storedWhole(path, "Navigation", o.Navigation);
    o.ShowBarCode = storedWhole(path, "ShowBarCode", o.ShowBarCode);
    o.ShowDepartment = storedWhole(path, "ShowDepartment", o.ShowDepartment);
    o.ShowDescription = storedWhole(path, "ShowDescription", o.ShowDescription);
    o.Discount = storedNumber(path, "Discount", o.Discount);
    o.Tax = storedNumber(path, "Tax", o.Tax);
    o.AmountDiscount = storedNumber(path, "AmountDiscount", o.AmountDiscount);
    return o;
}

PosFont PosFont::read(const QString &path)
{
    using namespace posoptions_detail;
    PosFont f;
    f.name = stored(path, "FontName", f.name);
    f.size = storedNumber(path, "FontSize", f.size);
    f.charset = storedWhole(path, "FontCharset", f.charset);
    f.foreColor = storedWhole(path, "ForeColor", f.foreColor);
    f.bold = stored(path, "FontBold", QStringLiteral("False")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    f.italic = stored(path, "FontItalic", QStringLiteral("False")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return f;
}

}  // namespace tiz::documents
