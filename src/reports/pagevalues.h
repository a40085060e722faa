#pragma once

#include "platform/db/value.h"
#include "platform/grid/numberpattern.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <functional>

namespace tiz::reports {

// How values are written into a page: amounts and unit prices through the
// grid's number patterns, tax rates as "0.000 %" (more places when the
// rate has them), dates in the short date
// form of the user's locale, other numbers in the general form with a
// leading blank when not negative.
class PageValues
{
public:
    // With the program's amount and price formats.
    PageValues();
    PageValues(const QString &amountFormat, const QString &priceFormat);

    // Null and texts that are not numbers count as 0.
    QString amount(const Value &value) const;
    QString amount(double number) const;
    QString price(const Value &value) const;
    static QString taxRate(const Value &value);

    // " 5", " 2.5", "-12.5"; the empty text for Empty and Null; a text as it is.
    static QString generalNumber(const Value &value);
    static QString generalNumber(double number);
    // The same with the locale taken when this object was made (long pages).
    QString generalText(const Value &value) const;
    // A date in the short date form, as its day (its time of day left
    // out); the empty text for Empty and Null; a text that is no date as it
    // is.
    static QString date(const Value &value);
    // The same with the locale taken when this object was made (long pages).
    QString dateText(const Value &value) const;
    static QString shortDate(const QDate &day);
    // The value as text (dates as by date()); the empty text for Null.
    static QString text(const Value &value);
    static QString trimmed(const Value &value) { return text(value).trimmed(); }
    // The number of a value; Null and non-numbers are 0.
    static double number(const Value &value);

private:
    static QString date(const Value &value, const QLocale &locale);

    QLocale m_locale;
    grid::NumberPattern m_amount;
    grid::NumberPattern m_price;
    QLocale m_amountLocale;
    QLocale m_priceLocale;
    // Numbers and dates already written: a long document's lines repeat
    // their prices, quantities and dates, and the locale is slow to ask.
    QString remembered(QHash<double, QString> &texts, double number,
                       const std::function<QString(double)> &write) const;
    mutable QHash<double, QString> m_amountTexts;
    mutable QHash<double, QString> m_priceTexts;
    mutable QHash<double, QString> m_generalTexts;
    mutable QHash<qint64, QString> m_dateTexts;
};

}  // namespace tiz::reports
