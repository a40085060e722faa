/*
 * Tests the Calendar date picker and its clsCalendar day grid. It covers how the day is kept when
 * the month or year changes, the fallback to today when the start is not a date, arrow keys
 * limited to the month, and click selection with Shift and Ctrl. It also covers accepting with
 * Enter, cancelling with Esc or a click outside, and the caption and month list set up on
 * construction.
 */
#include "controls/calendar.h"
#include "controls/calendarmonth.h"
#include "controls/clscalendar.h"

#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Sends the key press directly to the widget and handles it before returning, so the date can be
// checked on the next line.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A picker opened on `start` and shown (as an activation does).
struct OpenPicker
{
    explicit OpenPicker(const QDate &start)
    {
        picker.setTekDate(tiz::Value(start));
        picker.activate();
    }
    Calendar picker;
};

}  // namespace

// Month changes keep the day or fall back to the month's last day: 31 January goes to 29 February
// in 2004 and 2000, and to 28 February in 2005 and 2100.
TEST(Calendar, KeepsTheDayOrItsMonthsLastDayWhenTheMonthOrYearChanges)
{
    const struct
    {
        QDate start;
        int month;  // 0: no month change
        int yearSteps;
        QDate expected;
    } cases[] = {
        {QDate(2004, 1, 31), 2, 0, QDate(2004, 2, 29)},  {QDate(2005, 1, 31), 2, 0, QDate(2005, 2, 28)},
        {QDate(2100, 1, 31), 2, 0, QDate(2100, 2, 28)},  {QDate(2000, 1, 31), 2, 0, QDate(2000, 2, 29)},
        {QDate(2006, 5, 31), 6, 0, QDate(2006, 6, 30)},  {QDate(2006, 5, 31), 7, 0, QDate(2006, 7, 31)},
        {QDate(2004, 2, 29), 0, 1, QDate(2005, 2, 28)},  {QDate(2004, 2, 29), 0, -4, QDate(2000, 2, 28)},
        {QDate(2096, 2, 29), 0, 4, QDate(2100, 2, 28)},
    };
    for (const auto &c : cases) {
        OpenPicker open(c.start);
        if (c.month)
            open.picker.cboMonth->setCurrentIndex(c.month - 1);
        // Years change one click at a time, so 29 February falls to 28 at the first non-leap year
        // and stays there. Four steps back from 2004 end on 28 February 2000, although 2000 is a
        // leap year.
        for (int i = 0; i < std::abs(c.yearSteps); ++i)
            (c.yearSteps > 0 ? open.picker.cmdPlus : open.picker.cmdMinus)->click();
        EXPECT_EQ(open.picker.TekDate(), c.expected) << c.start.toString().toStdString();
        EXPECT_EQ(open.picker.picCalendar->SelectedDays(), QList<QDate>{c.expected});
        EXPECT_EQ(open.picker.txtYear->text(), QString::number(c.expected.year()));
    }
}

// Null, a text that is not a date and a number all fall back to the manual clock's day;
// "2008-09-10" is read as that date.
TEST(Calendar, AStartThatIsNotADateOpensOnToday)
{
    tiz::test::ManualClock clock(QDateTime(QDate(2007, 3, 14), QTime(9, 0)));
    for (const tiz::Value &start : {tiz::Value::null(), tiz::Value("no date"), tiz::Value(42)}) {
        Calendar picker;
        picker.setTekDate(start);
        EXPECT_EQ(picker.TekDate(), QDate(2007, 3, 14));
    }
    Calendar picker;
    picker.setTekDate(tiz::Value("2008-09-10"));
    EXPECT_EQ(picker.TekDate(), QDate(2008, 9, 10));
}

// From 31 January, Right and Down would leave the month and are ignored. Up goes back 7 days and
// Left goes back 1.
TEST(Calendar, ArrowKeysMoveTheDayWithinItsMonthOnly)
{
    OpenPicker open(QDate(2005, 1, 31));
    press(open.picker.picCalendar, Qt::Key_Right);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 1, 31));
    press(open.picker.picCalendar, Qt::Key_Down);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 1, 31));
    press(open.picker.picCalendar, Qt::Key_Up);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 1, 24));
    press(open.picker.picCalendar, Qt::Key_Left);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 1, 23));
    EXPECT_EQ(open.picker.picCalendar->SelectedDays(), QList<QDate>{QDate(2005, 1, 23)});
}

TEST(Calendar, ClicksSelectADayARangeOrToggleADay)
{
    OpenPicker open(QDate(2005, 3, 10));  // 1 March 2005 is a Tuesday
    clsCalendar *grid = open.picker.picCalendar;
    // A point 48 units left of 1 March's centre lies before the month's first day, so dayAt gives
    // an invalid date.
    EXPECT_FALSE(grid->dayAt(grid->cellCentre(QDate(2005, 3, 1)) - QPoint(2 * (20 + 4), 0)).isValid());
    EXPECT_EQ(grid->dayAt(grid->cellCentre(QDate(2005, 3, 17))), QDate(2005, 3, 17));

    grid->clickDay(QDate(2005, 3, 12), Qt::NoModifier);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 3, 12));
    // Shift-click selects 9 to 12 March, 4 days, while the current date stays on 12.
    grid->clickDay(QDate(2005, 3, 9), Qt::ShiftModifier);
    EXPECT_EQ(grid->SelectedDays().size(), 4);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 3, 12));  // the anchor comes first
    // Ctrl-click on 12 removes it, leaving 9 to 11, and the current date moves to 11.
    grid->clickDay(QDate(2005, 3, 12), Qt::ControlModifier);
    EXPECT_EQ(grid->SelectedDays().size(), 3);
    EXPECT_EQ(open.picker.TekDate(), QDate(2005, 3, 11));
    // Shift with Ctrl to 20 leaves the 3 days as they are. Day 11 is painted in the selection
    // colour and day 12 in white.
    grid->clickDay(QDate(2005, 3, 20), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(grid->SelectedDays().size(), 3);
    EXPECT_EQ(grid->dayInfo(QDate(2005, 3, 11)).BackColor, QColor(0, 255, 255));
    EXPECT_EQ(grid->dayInfo(QDate(2005, 3, 12)).BackColor, QColor(Qt::white));
}

TEST(Calendar, EnterAcceptsTheDayEscAndAClickOutsideDoNot)
{
    tiz::test::ScriptedResponder responder;
    Calendar picker;
    picker.setTekDate(tiz::Value(QDate(2005, 6, 15)));
    // The lambda runs while the dialog is modal, and its return value becomes showModal's result;
    // flag is checked against it.
    responder.answerModal([&](QDialog &dialog) {
        press(picker.picCalendar, Qt::Key_Right);
        press(picker.picCalendar, Qt::Key_Return);
        return dialog.result();
    });
    EXPECT_TRUE(picker.showModal());
    EXPECT_TRUE(picker.flag);
    EXPECT_EQ(picker.TekDate(), QDate(2005, 6, 16));

    // flag left True by the last use is reset when the window shows again.
    responder.answerModal([&](QDialog &dialog) {
        press(picker.picCalendar, Qt::Key_Left);
        press(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_FALSE(picker.showModal());
    EXPECT_FALSE(picker.flag);

    responder.answerModal([&](QDialog &dialog) {
        dialog.show();
        const QRect frame = dialog.frameGeometry();
        // A click inside the frame does not close the dialog. A click outside closes and hides it
        // only when the second argument is true.
        EXPECT_FALSE(picker.closeIfClickedOutside(frame.center(), true));
        EXPECT_FALSE(picker.closeIfClickedOutside(frame.bottomRight() + QPoint(5, 5), false));
        EXPECT_TRUE(picker.closeIfClickedOutside(frame.bottomRight() + QPoint(5, 5), true));
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    EXPECT_FALSE(picker.showModal());
    // All three scripted modal answers were used, one for each showModal.
    EXPECT_TRUE(responder.allAnswersUsed());
}

// The constructor alone fills the 12 months, pads the caption with 18 blanks, and sets fLoad.
TEST(Calendar, TheMonthListNamesTheTwelveMonthsAndTheCaptionIsIndented)
{
    Calendar picker;
    EXPECT_EQ(picker.cboMonth->count(), 12);
    EXPECT_EQ(picker.windowTitle(), QString(18, ' ') + "Calendar");
    EXPECT_TRUE(picker.fLoad);
}
