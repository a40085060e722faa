/*
 * Checks how CenturyWindow turns two-digit years into full ones and reads dates and date-times
 * from text. The year table fixes the window at 1930 to 2029, and written years of three digits or
 * more are kept. Reads by an explicit format cover two- and four-digit years, month names,
 * impossible days and trailing text. Reads by locale run under C, en_US and de_DE, and a text made
 * with shortDateFormat or shortDateTimeFormat has to read back as the day it was made from.
 */
#include "platform/text/centurywindow.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tiz;

namespace {

// The turn is between 29 and 30: 29 reads as 2029 but 30 reads as 1930. The cases 100, 1924 and
// 2030 come back unchanged.
TEST(CenturyWindowTest, TwoDigitYearsFallIn1930To2029)
{
    const struct
    {
        int written;
        int read;
    } cases[] = {
        {0, 2000}, {24, 2024}, {29, 2029}, {30, 1930}, {99, 1999},
        {100, 100}, {1924, 1924}, {2030, 2030},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenturyWindow::fullYear(c.written), c.read) << c.written;
}

// A failed read is expected as a default QDate, so callers tell it apart with isValid. "2/29/00"
// is valid only because 00 becomes 2000, a leap year. "5/3/24" against "d/M/yyyy" gives 2024, so
// two digits are windowed even where the format asks for four.
TEST(CenturyWindowTest, ReadsDatesInAFormat)
{
    const struct
    {
        const char *text;
        const char *format;
        QDate date;
    } cases[] = {
        {"3/3/24", "M/d/yy", QDate(2024, 3, 3)},
        {"03/03/29", "MM/dd/yy", QDate(2029, 3, 3)},
        {"03/03/30", "MM/dd/yy", QDate(1930, 3, 3)},
        {" 3/3/2024 ", "M/d/yy", QDate(2024, 3, 3)},      // four digits where two are expected
        {"3/3/1924", "M/d/yy", QDate(1924, 3, 3)},
        {"2/29/00", "M/d/yy", QDate(2000, 2, 29)},        // a leap day 1900 would not have
        {"03.03.24", "dd.MM.yy", QDate(2024, 3, 3)},
        {"24-03-05", "yy-MM-dd", QDate(2024, 3, 5)},
        {"5/3/24", "d/M/yyyy", QDate(2024, 3, 5)},
        {"3 Mar 24", "d MMM yy", QDate(2024, 3, 3)},      // month names: Qt reads, the window moves
        {"3 Mar 2024", "d MMM yy", QDate(2024, 3, 3)},
        {"13/1/24", "M/d/yy", QDate()},
        {"2/30/24", "M/d/yy", QDate()},
        {"3/3", "M/d/yy", QDate()},
        {"3/3/241", "M/d/yy", QDate()},
        {"3/3/24 10:00", "M/d/yy", QDate()},
        {"3/x3/24", "M/d/yy", QDate()},
        {"", "M/d/yy", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenturyWindow::readDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format)), c.date)
            << c.text << " in " << c.format;
}

// Each test builds its QLocale from the suite parameter, which is a locale name.
class CenturyWindowLocaleTest : public ::testing::TestWithParam<const char *>
{
protected:
    QLocale locale{QString::fromUtf8(GetParam())};
};

// The same texts are expected to give 3 March 2024 in every locale, whatever its own short format
// is. Text that is not a date, and empty text, give an invalid date.
TEST_P(CenturyWindowLocaleTest, TypedDatesReadTheSameInEveryLocale)
{
    // ISO, and month/day/year where the locale's own
    // format does not take the text (a day-first locale reads 3/3 alike).
    const char *typed[] = {"2024-03-03", "3/3/24", "03/03/2024"};
    for (const char *text : typed)
        EXPECT_EQ(CenturyWindow::readDate(QString::fromUtf8(text), locale), QDate(2024, 3, 3)) << text;
    EXPECT_FALSE(CenturyWindow::readDate(QStringLiteral("next week"), locale).isValid());
    EXPECT_FALSE(CenturyWindow::readDate(QString(), locale).isValid());
}

TEST_P(CenturyWindowLocaleTest, ShownDatesReadBackAsTheSameDay)
{
    // 1899, 1900 and 2100 lie outside the window. A day of 1899 shown as "99" would read back as
    // 1999, so the format chosen for such a day must avoid that.
    for (int year : {1899, 1900, 1924, 1929, 1930, 1999, 2000, 2024, 2029, 2030, 2100}) {
        // 31 January cannot be read with day and month swapped, but 1 December can, so both orders
        // are checked.
        for (const QDate day : {QDate(year, 1, 31), QDate(year, 12, 1)}) {
            const QString shown = locale.toString(day, CenturyWindow::shortDateFormat(day, locale));
            EXPECT_EQ(CenturyWindow::readDate(shown, locale), day) << shown.toStdString();
            const QDateTime when(day, QTime(14, 30));
            const QString stamped = locale.toString(when, CenturyWindow::shortDateTimeFormat(day, locale));
            EXPECT_EQ(CenturyWindow::readDateTime(stamped, locale), when) << stamped.toStdString();
        }
    }
}

TEST_P(CenturyWindowLocaleTest, DateTimesTakeTheWindowToo)
{
    EXPECT_EQ(CenturyWindow::readDateTime(QStringLiteral("3/3/24 14:30"), locale),
              QDateTime(QDate(2024, 3, 3), QTime(14, 30)));
    EXPECT_EQ(CenturyWindow::readDateTime(QStringLiteral("2024-03-03 14:30:05"), locale),
              QDateTime(QDate(2024, 3, 3), QTime(14, 30, 5)));
    // A text with no time still reads as a date-time at midnight, and its year is windowed: 45
    // becomes 1945.
    EXPECT_EQ(CenturyWindow::readDateTime(QStringLiteral("3/3/45"), locale),
              QDateTime(QDate(1945, 3, 3), QTime(0, 0)));
}

INSTANTIATE_TEST_SUITE_P(Locales, CenturyWindowLocaleTest, ::testing::Values("C", "en_US", "de_DE"));

}  // namespace

// The statement period and the filter dialog read "mm/dd/yy" texts typed by
// the user, with two or four digits for the year.
TEST(CenturyWindowMonthDayYear, PeriodTexts)
{
    const struct
    {
        const char *text;
        QDate day;
    } dates[] = {
        {"03/01/24", QDate(2024, 3, 1)}, {"12/31/99", QDate(1999, 12, 31)}, {"3/1/2024", QDate(2024, 3, 1)},
        {"02/29/24", QDate(2024, 2, 29)}, {"01-15-30", QDate(1930, 1, 15)}, {"07.04.1776", QDate(1776, 7, 4)},
    };
    for (const auto &c : dates)
        EXPECT_EQ(tiz::CenturyWindow::readDate(c.text, QStringLiteral("MM/dd/yy")), c.day) << c.text;
    // "02/29/23" fails because 2023 has no leap day. "03/01/24 x" shows that trailing text is
    // refused rather than ignored.
    for (const char *text : {"", "13/01/24", "02/30/24", "02/29/23", "03/01", "03/01/245", "a/b/cc", "03/01/24 x"})
        EXPECT_FALSE(tiz::CenturyWindow::readDate(text, QStringLiteral("MM/dd/yy")).isValid()) << text;
}
