#include "reports/pagevalues.h"

#include "core/connection/companysettings.h"

#include <QLocale>

namespace tiz::reports {

PageValues::PageValues() : PageValues(Module1::gAmountFormat, Module1::gPriceFormat) {}

PageValues::PageValues(const QString &amountFormat, const QString &priceFormat)
    : m_amount(amountFormat), m_price(priceFormat)
{
}

double PageValues::number(const Value &value)
{
    if (value.isEmptyOrNull() || value.isDateTime() || value.isBytes())
        return 0.0;
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (ok)
        return result;
    const double local = QLocale().toDouble(value.toText().trimmed(), &ok);
    return ok ? local : 0.0;
}

QString PageValues::amount(const Value &value) const
{
    return m_amount.format(number(value));
}

QString PageValues::amount(double number) const
{
    return m_amount.format(number);
}

QString PageValues::price(const Value &value) const
{
    return m_price.format(number(value));
}

QString PageValues::taxRate(const Value &value)
{
    return grid::NumberPattern(QStringLiteral("0.000")).format(number(value)) + QStringLiteral(" %");
}

QString PageValues::generalNumber(double number)
{
    const QString digits = QLocale().toString(number, 'g', QLocale::FloatingPointShortest);
    return number < 0 ? digits : QLatin1Char(' ') + digits;
}

QString PageValues::generalNumber(const Value &value)
{
    if (value.isEmptyOrNull())
        return {};
    if (value.isNumber() || value.isBool())
        return generalNumber(value.toDouble());
    return value.toText();
}

QString PageValues::shortDate(const QDate &day)
{
    return QLocale().toString(day, QLocale::ShortFormat);
}

QString PageValues::date(const Value &value)
{
    return date(value, QLocale());
}

QString PageValues::dateText(const Value &value) const
{
    return date(value, m_locale);
}

QString PageValues::date(const Value &value, const QLocale &locale)
{
    if (value.isEmptyOrNull())
        return {};
    const QDateTime when = value.toDateTime();
    if (!when.isValid())
        return value.toText();
    if (when.time() == QTime(0, 0))
        return locale.toString(when.date(), QLocale::ShortFormat);
    return locale.toString(when, QLocale::ShortFormat);
}

QString PageValues::text(const Value &value)
{
    if (value.isDateTime())
        return date(value);
    if (value.isNumber())
        return value.kind() == Value::Kind::Double
                   ? QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                   : value.toText();
    return value.toText();
}

}  // namespace tiz::reports
