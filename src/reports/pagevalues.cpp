/*
 * Turns database values into the text a page prints. Amounts and prices go through the two number
 * patterns given at construction, with the locale each pattern reports. General numbers and dates
 * use either the default QLocale at call time (static members) or the locale this object took when
 * it was built (generalText, dateText). Each object keeps four text caches: amounts, prices and
 * general numbers keyed by the double, and dates keyed by wall-clock milliseconds. Each cache is
 * emptied once it reaches kRememberedTexts entries, so a long document cannot grow one without
 * bound.
 */
#include "reports/pagevalues.h"

#include "core/connection/companysettings.h"
#include "db/storednumber.h"

#include <QLocale>

namespace tiz::reports {

namespace pagevalues_detail {
// How many texts of each kind a page keeps before it starts over.
constexpr qsizetype kRememberedTexts = 4096;
}  // namespace pagevalues_detail

using pagevalues_detail::kRememberedTexts;

// Reads Module1::gAmountFormat and gPriceFormat once, at construction, so an object already built
// keeps the formats it started with.
PageValues::PageValues() : PageValues(Module1::gAmountFormat, Module1::gPriceFormat) {}

// m_amountLocale and m_priceLocale are taken from patterns that are declared, and so built, before
// them. Moving those fields above m_amount or m_price would read a pattern that is not yet built.
PageValues::PageValues(const QString &amountFormat, const QString &priceFormat)
    : m_amount(amountFormat), m_price(priceFormat), m_amountLocale(m_amount.locale()),
      m_priceLocale(m_price.locale())
{
}

// Empty, Null, date-times and byte values are 0 without any parsing. Otherwise the value's own
// conversion is tried first. Only a text it rejects is trimmed and read through the default
// locale, so a number written with that locale's separators still counts. Anything neither reading
// accepts is 0.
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

// Returns the cached text when the number is already known. Otherwise it writes the text once and
// stores it. When the cache holds kRememberedTexts entries it is cleared first: with 4096 entries
// the next new number leaves a cache of size 1.
QString PageValues::remembered(QHash<double, QString> &texts, double number,
                               const std::function<QString(double)> &write) const
{
    if (const auto known = texts.constFind(number); known != texts.constEnd())
        return *known;
    if (texts.size() >= kRememberedTexts)
        texts.clear();
    return *texts.insert(number, write(number));
}

QString PageValues::amount(const Value &value) const
{
    return amount(number(value));
}

QString PageValues::amount(double number) const
{
    // The lambda captures this, so the text uses this object's pattern and locale. It is written
    // only on a cache miss.
    return remembered(m_amountTexts, number, [this](double n) { return m_amount.format(n, m_amountLocale); });
}

QString PageValues::price(const Value &value) const
{
    return remembered(m_priceTexts, number(value), [this](double n) { return m_price.format(n, m_priceLocale); });
}

QString PageValues::taxRate(const Value &value)
{
    // Three places at least, as a rate has always printed; a rate stored
    // with more (8.3755) prints them all, up to the places it is stored with.
    static const grid::NumberPattern rate(QStringLiteral("0.000")
                                          + QString(schema::StoredNumber::kRatePlaces - 3, QLatin1Char('#')));
    return rate.format(number(value)) + QStringLiteral(" %");
}

QString PageValues::generalNumber(double number)
{
    const QString digits = QLocale().toString(number, 'g', QLocale::FloatingPointShortest);
    return number < 0 ? digits : QLatin1Char(' ') + digits;
}

QString PageValues::generalText(const Value &value) const
{
    if (value.isEmptyOrNull())
        return {};
    if (!value.isNumber() && !value.isBool())
        return value.toText();
    // Only numbers and booleans reach the cache. Texts are returned as they are and never stored.
    return remembered(m_generalTexts, value.toDouble(), [this](double number) {
        const QString digits = m_locale.toString(number, 'g', QLocale::FloatingPointShortest);
        return number < 0 ? digits : QLatin1Char(' ') + digits;
    });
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
    if (value.isEmptyOrNull())
        return {};
    const QDateTime when = value.toDateTime();
    if (!when.isValid())
        return value.toText();
    // By the wall-clock day and time: no time-zone look-up.
    const qint64 instant = when.date().toJulianDay() * 86400000 + when.time().msecsSinceStartOfDay();
    if (const auto known = m_dateTexts.constFind(instant); known != m_dateTexts.constEnd())
        return *known;
    if (m_dateTexts.size() >= kRememberedTexts)
        m_dateTexts.clear();
    return *m_dateTexts.insert(instant, date(value, m_locale));
}

QString PageValues::date(const Value &value, const QLocale &locale)
{
    if (value.isEmptyOrNull())
        return {};
    const QDateTime when = value.toDateTime();
    // A value that does not convert to a valid date-time is printed as its own text, not as an
    // empty date.
    if (!when.isValid())
        return value.toText();
    // Every date a page writes is a day: a document's date prints as its day
    // though the register stores its sales with their time.
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString PageValues::text(const Value &value)
{
    if (value.isDateTime())
        return date(value);
    // Only the Double kind goes through the locale's shortest form. Other number kinds keep the
    // value's own text.
    if (value.isNumber())
        return value.kind() == Value::Kind::Double
                   ? QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                   : value.toText();
    return value.toText();
}

}  // namespace tiz::reports
