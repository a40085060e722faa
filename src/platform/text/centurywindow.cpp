/*
 * Reads typed dates and date-times and places two-digit years between FirstYear and LastYear. An
 * all-numeric format is parsed by hand as three digit runs in the format's own order. Other
 * formats go to QLocale: its 1900s reading of "yy" is moved into the window, and a failed match is
 * retried with "yyyy". The public readers try formats in turn and return the first valid result.
 */
#include "platform/text/centurywindow.h"

#include <QList>

namespace tiz {

namespace {

// One letter section of a date format ("dd", "M", "yy") in order.
struct DateOrder
{
    // Each field is the position, 0 to 2, of that section among the format's letter runs, or -1
    // until it is seen.
    int day = -1;
    int month = -1;
    int year = -1;
};

bool hasTwoDigitYearOnly(const QString &format)
{
    // True for "dd/MM/yy" and false for "dd/MM/yyyy" or for a format with no year.
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

QString withFourDigitYear(QString format)
{
    if (hasTwoDigitYearOnly(format))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The order of day, month and year when the format writes all three as
// numbers and nothing else but separators; false for formats with names
// (MMM, ddd), times or quoted text.
bool numericOrder(const QString &format, DateOrder *order)
{
    int section = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (!c.isLetter()) {
            // A quote starts literal text, which the hand reader cannot skip, so such a format
            // goes to QLocale instead.
            if (c == QLatin1Char('\''))
                return false;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        int *slot = nullptr;
        if (c == QLatin1Char('d') && run <= 2)
            slot = &order->day;
        else if (c == QLatin1Char('M') && run <= 2)
            slot = &order->month;
        else if (c == QLatin1Char('y') && (run == 2 || run == 4))
            slot = &order->year;
        // An unknown letter or run (MMM, h, yyy), or a second day, month or year section, rules
        // out the numeric path.
        if (!slot || *slot >= 0)
            return false;
        *slot = section++;
        i += run;
    }
    // For "MM/dd/yy" this leaves month at 0, day at 1 and year at 2.
    return order->day >= 0 && order->month >= 0 && order->year >= 0;
}

QDate readNumeric(const QString &text, const DateOrder &order)
{
    QList<QStringView> numbers;
    const QString trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size();) {
        if (trimmed.at(i).isLetter())
            return {};
        if (!trimmed.at(i).isDigit()) {
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < trimmed.size() && trimmed.at(i + run).isDigit())
            ++run;
        numbers.append(QStringView(trimmed).mid(i, run));
        i += run;
    }
    // There must be exactly three digit runs: "3/3/24" gives 3, 3 and 24, while "3/3" fails.
    if (numbers.size() != 3)
        return {};
    const QStringView day = numbers.at(order.day);
    const QStringView month = numbers.at(order.month);
    const QStringView year = numbers.at(order.year);
    // A three-digit year is refused, and a one- or two-digit year goes through the window, so
    // "3/3/24" in "MM/dd/yy" reads as 3 March 2024.
    if (day.size() > 2 || month.size() > 2 || year.size() == 3 || year.size() > 4)
        return {};
    const int fullYear = year.size() <= 2 ? CenturyWindow::fullYear(year.toInt()) : year.toInt();
    return QDate(fullYear, month.toInt(), day.toInt());
}

// Qt reads "yy" as 1900-1999: move such a year into the window.
QDate intoWindow(const QDate &date, const QString &format)
{
    // A "yy" year that QLocale read in 1900-1999 moves into the window: 1935 stays 1935, and 1925
    // becomes 2025.
    if (!date.isValid() || !hasTwoDigitYearOnly(format) || date.year() < 1900 || date.year() > 1999)
        return date;
    return QDate(CenturyWindow::fullYear(date.year() - 1900), date.month(), date.day());
}

QDate readWithLocale(const QString &text, const QString &format, const QLocale &locale)
{
    DateOrder order;
    if (numericOrder(format, &order))
        return readNumeric(text, order);
    const QString trimmed = text.trimmed();
    const QDate written = intoWindow(locale.toDate(trimmed, format), format);
    // When "yy" did not match, for example because four digits were typed, the format is retried
    // with "yyyy".
    if (written.isValid() || !hasTwoDigitYearOnly(format))
        return written;
    return locale.toDate(trimmed, withFourDigitYear(format));
}

QDateTime readDateTimeWithLocale(const QString &text, const QString &format, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    QDateTime when = locale.toDateTime(trimmed, format);
    if (when.isValid()) {
        // Only the date moves into the window; the time that was read stays as it is.
        when.setDate(intoWindow(when.date(), format));
        return when.date().isValid() ? when : QDateTime();
    }
    if (hasTwoDigitYearOnly(format))
        return locale.toDateTime(trimmed, withFourDigitYear(format));
    return {};
}

// The month-first form the program also takes from every locale:
// "mm/dd/yy" and "m/d/yyyy".
const QString &monthFirstDateFormat()
{
    static const QString format = QStringLiteral("M/d/yy");
    return format;
}

}  // namespace

int CenturyWindow::fullYear(int year)
{
    if (year < 0 || year >= 100)
        return year;
    const int inCentury = FirstYear % 100;
    // With FirstYear 1930, inCentury is 30: 45 gives 1900 + 45 = 1945, and 7 gives 1900 + 100 + 7
    // = 2007.
    return year >= inCentury ? FirstYear - inCentury + year : FirstYear - inCentury + 100 + year;
}

QDate CenturyWindow::readDate(const QString &text, const QString &format)
{
    return readWithLocale(text, format, QLocale::c());
}

QDate CenturyWindow::readDate(const QString &text, const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        return {};
    for (const QString &format : {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)}) {
        const QDate date = readWithLocale(text, format, locale);
        if (date.isValid())
            return date;
    }
    const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (iso.isValid())
        return iso;
    // As a last resort, "M/d/yy" is all numeric, so "3/4/24" reads as month 3, day 4 of 2024 under
    // any locale.
    return readDate(text, monthFirstDateFormat());
}

QDateTime CenturyWindow::readDateTime(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The locale's own forms come first, then month-first with 12-hour AP or 24-hour times, with
    // seconds and without.
    const QStringList formats = {
        locale.dateTimeFormat(QLocale::ShortFormat), locale.dateTimeFormat(QLocale::LongFormat),
        QStringLiteral("M/d/yy h:mm:ss AP"), QStringLiteral("M/d/yy h:mm AP"),
        QStringLiteral("M/d/yy H:mm:ss"), QStringLiteral("M/d/yy H:mm"),
    };
    for (const QString &format : formats) {
        const QDateTime when = readDateTimeWithLocale(trimmed, format, locale);
        if (when.isValid())
            return when;
    }
    for (const Qt::DateFormat iso : {Qt::ISODate, Qt::ISODateWithMs}) {
        const QDateTime when = QDateTime::fromString(trimmed, iso);
        if (when.isValid())
            return when;
    }
    const QDateTime spaced = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (spaced.isValid())
        return spaced;
    const QDate date = readDate(trimmed, locale);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QString CenturyWindow::shortDateFormat(const QDate &date, const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Under the window, 2045 would read back as 1945, so its format gets four digits, while 1985
    // keeps the locale's format.
    return holds(date.year()) ? format : withFourDigitYear(format);
}

QString CenturyWindow::shortDateTimeFormat(const QDate &date, const QLocale &locale)
{
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    return holds(date.year()) ? format : withFourDigitYear(format);
}

}  // namespace tiz
