#include "preview/layout/valueformatter.h"

#include "core/connection/companysettings.h"
#include "platform/grid/numberpattern.h"

#include <QLocale>
#include <QRegularExpression>

namespace tiz::preview {

namespace {

std::optional<double> numberOf(const Value &value)
{
    if (value.isNumber())
        return value.toDouble();
    if (value.isText()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// Dates come back as date values, or from a database file as ISO text.
std::optional<QDateTime> dateOf(const Value &value)
{
    if (value.isDateTime())
        return value.toDateTime();
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?$)"));
    if (value.isText() && iso.match(value.toText().trimmed()).hasMatch()) {
        const QDateTime when = value.toDateTime();
        if (when.isValid())
            return when;
    }
    return std::nullopt;
}

}  // namespace

QString FormatValue(const Value &value, const QString &format, bool saleReceipt)
{
    if (value.isEmptyOrNull())
        return QString();
    if (format == QLatin1String("DecimalPrice") || format == QLatin1String("DecimalExt")) {
        if (const auto number = numberOf(value)) {
            const QString &pattern = format == QLatin1String("DecimalPrice") ? Module1::gPriceFormat
                                                                              : Module1::gAmountFormat;
            return grid::NumberPattern(pattern).format(*number);
        }
    }
    const std::optional<QDateTime> when = dateOf(value);
    const QLocale locale;
    if (when && format == QLatin1String("Long Date")) {
        if (saleReceipt)
            return locale.toString(*when, QStringLiteral("MMMM dd,yy hh:mm:ss"));
        return locale.toString(when->date(), QLocale::LongFormat);
    }
    if (when && format == QLatin1String("Short Date"))
        return locale.toString(when->date(), QLocale::ShortFormat);
    // A date without a date format prints its day too: every date a
    // template prints is a day, though the register stores its sales with
    // their time of day.
    if (when)
        return locale.toString(when->date(), QLocale::ShortFormat);
    return value.toText();
}

}  // namespace tiz::preview
