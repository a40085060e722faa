/*
 * Draws one month as a header band, a row of weekday letters and a 42-cell grid, and keeps a
 * record per day plus an ordered list of selected days. RefreshMonthData rebuilds the records of
 * the shown month and empties the selection. SelectDay and UnSelectDay change a record's colours
 * and the list together. Mouse presses go through dayAt and clickDay and arrow keys through
 * moveByKey; both repaint and emit a signal. Enter and double-clicks only emit dayAccepted and
 * leave acceptance to whoever listens.
 */
#include "controls/clscalendar.h"

#include "controls/calendarmonth.h"
#include "platform/ui/clock.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

clsCalendar::clsCalendar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picCalendar"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    const QDate today = tiz::ui::clock().now().date();
    m_month = today.month();
    m_year = today.year();
    // With the constants, the width is 2*10 + 7*24 + 24 = 212 and the height is 39 + 6*19 + 4 =
    // 157 pixels.
    setFixedSize(kLeft * 2 + 7 * (kCellWidth + kGap) + 24, kTop + 6 * (kCellHeight + kGap) + 4);
    RefreshMonthData();
}

void clsCalendar::setShownMonth(int month)
{
    m_month = month;
    RefreshMonthData();
}

void clsCalendar::setShownYear(int year)
{
    m_year = year;
    RefreshMonthData();
}

const clsDayInfo &clsCalendar::dayInfo(const QDate &day) const
{
    // A day outside the shown month gets one shared default record: white, black text, not
    // selected.
    static const clsDayInfo blank;
    const auto found = m_monthData.constFind(day);
    return found == m_monthData.constEnd() ? blank : *found;
}

QString clsCalendar::FormatKey(const QDate &day)
{
    // The C locale gives the same month abbreviations whatever the user's locale is.
    return QLocale::c().toString(day, QStringLiteral("dd MMM yyyy"));
}

void clsCalendar::RefreshMonthData()
{
    // Every record goes back to plain and the selection list is emptied with it, so the two cannot
    // disagree.
    m_monthData.clear();
    m_selected.clear();
    const QDate first(m_year, m_month, 1);
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        clsDayInfo info;
        info.DateTime = QDate(m_year, m_month, d);
        // The map is keyed by the day itself, so SelectDay can reject days of other months by
        // lookup alone.
        m_monthData.insert(info.DateTime, info);
    }
}

void clsCalendar::RefreshCalendar()
{
    update();
}

void clsCalendar::SelectDay(const QDate &day)
{
    if (!m_monthData.contains(day))
        return;
    // setSelected(1) supplies the colours. The list keeps each day once, in the order it was first
    // selected.
    m_monthData[day].setSelected(1);
    if (!m_selected.contains(day))
        m_selected << day;
}

void clsCalendar::UnSelectDay(const QDate &day)
{
    if (m_monthData.contains(day))
        m_monthData[day].setSelected(0);
    // The day is removed from the list even when it is not in the map.
    m_selected.removeAll(day);
}

QRect clsCalendar::cellRect(int cell) const
{
    // Cell 9 is row 1, column 2: x = 10 + 2*24 = 58, y = 39 + 19 = 58, size 20 x 15. The gap after
    // a cell belongs to no drawn box.
    return QRect(kLeft + (cell % 7) * (kCellWidth + kGap), kTop + (cell / 7) * (kCellHeight + kGap), kCellWidth,
                 kCellHeight);
}

QDate clsCalendar::dayAt(const QPoint &point) const
{
    const int x = point.x() - kLeft;
    const int y = point.y() - kTop;
    // The negative check is needed because integer division rounds toward zero: x = -5 would
    // otherwise give column 0. A point in a gap counts as the cell before it; for example x 70
    // gives column (70-10)/24 = 2.
    if (x < 0 || y < 0)
        return {};
    const int row = y / (kCellHeight + kGap);
    const int column = x / (kCellWidth + kGap);
    if (row >= 6 || column >= 7)
        return {};
    // Blank cells before the first day or after the last one come back invalid from dayInCell.
    return CalendarMonth::dayInCell(m_year, m_month, row * 7 + column);
}

QPoint clsCalendar::cellCentre(const QDate &day) const
{
    return cellRect(CalendarMonth::cellOfDay(day)).center();
}

void clsCalendar::selectOnly(const QDate &day)
{
    RefreshMonthData();
    SelectDay(day);
}

void clsCalendar::clickDay(const QDate &day, Qt::KeyboardModifiers modifiers)
{
    if (!m_monthData.contains(day))
        return;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // Shift and Control together change nothing, and the method returns before the anchor moves or
    // a signal is sent.
    if (shift && control)
        return;
    if (shift) {
        // A range needs an anchor inside this month and an existing selection. It walks one day at
        // a time from the anchor to the clicked day, both ends included, so for a backward range
        // the list still starts at the anchor.
        if (!m_selected.isEmpty() && m_monthData.contains(m_anchor)) {
            const QDate anchor = m_anchor;
            RefreshMonthData();
            const int step = anchor <= day ? 1 : -1;
            for (QDate d = anchor;; d = d.addDays(step)) {
                SelectDay(d);
                if (d == day)
                    break;
            }
        } else {
            // With no usable anchor, Shift only adds the clicked day.
            SelectDay(day);
        }
    } else if (control) {
        // Control toggles this one day and keeps the rest of the selection.
        if (m_selected.contains(day))
            UnSelectDay(day);
        else
            SelectDay(day);
    } else {
        // A plain click clears everything and selects only this day.
        selectOnly(day);
    }
    RefreshCalendar();
    // Every handled click becomes the next Shift anchor, including a Control click that deselected
    // its day.
    m_anchor = day;
    // The point sent is the top-left of the clicked cell, in widget pixels.
    emit DateClicked(Qt::LeftButton, day, cellRect(CalendarMonth::cellOfDay(day)).topLeft());
}

bool clsCalendar::moveByKey(int key)
{
    // Arrow keys need a selection. They move from its first day and replace the whole selection
    // with the single new day.
    if (m_selected.isEmpty())
        return false;
    int days = 0;
    switch (key) {
    case Qt::Key_Right: days = 1; break;
    case Qt::Key_Left: days = -1; break;
    case Qt::Key_Up: days = -7; break;
    case Qt::Key_Down: days = 7; break;
    default: return false;
    }
    const QDate from = m_selected.first();
    const QDate to = from.addDays(days);
    // A move that would leave the shown month is refused and the key goes on to QWidget; for
    // example, Down from day 28 of a 30-day month.
    if (to.month() != from.month() || to.year() != from.year())
        return false;
    selectOnly(to);
    RefreshCalendar();
    emit DateKeyDown(key, to);
    return true;
}

void clsCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QDate day = dayAt(event->position().toPoint());
    if (day.isValid())
        clickDay(day, event->modifiers());
}

void clsCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && dayAt(event->position().toPoint()).isValid())
        emit dayAccepted();
}

void clsCalendar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is consumed and signalled whether or not any day is selected.
        emit dayAccepted();
        return;
    }
    // Keys that moveByKey does not use fall through to QWidget's default handling.
    if (!moveByKey(event->key()))
        QWidget::keyPressEvent(event);
}

void clsCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    drawHeader(painter);
    drawWeekdays(painter);
    drawDays(painter);
}

void clsCalendar::drawHeader(QPainter &painter) const
{
    const QRect band(0, 0, width(), kHeaderHeight);
    // Raised-button look: a black outer frame, white lines inside it along the top and left, and
    // grey along the bottom and right.
    painter.fillRect(band, palette().color(QPalette::Button));
    painter.setPen(Qt::black);
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawLine(1, 1, band.right() - 1, 1);
    painter.drawLine(1, 1, 1, band.bottom() - 1);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(1, band.bottom() - 1, band.right() - 1, band.bottom() - 1);
    painter.drawLine(band.right() - 1, 1, band.right() - 1, band.bottom() - 1);
    painter.setPen(Qt::black);
    // The title uses the user's locale for the month name, unlike FormatKey.
    const QString title = QLocale().monthName(m_month, QLocale::ShortFormat) + QLatin1Char(' ')
                          + QString::number(m_year);
    painter.drawText(band, Qt::AlignCenter, title);
}

void clsCalendar::drawWeekdays(QPainter &painter) const
{
    static const char *const kLetters[] = {"S", "M", "T", "W", "T", "F", "S"};
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    // The letter row sits one cell plus gap above the grid: 39 - 15 - 4 = 20.
    const int top = kTop - kCellHeight - kGap;
    for (int column = 0; column < 7; ++column) {
        const QRect cell(kLeft + column * (kCellWidth + kGap), top, kCellWidth, kCellHeight);
        painter.fillRect(cell, Qt::white);
        painter.drawText(cell, Qt::AlignCenter, QString::fromLatin1(kLetters[column]));
    }
    const int lineY = top + kCellHeight + 1;
    painter.drawLine(kLeft, lineY, kLeft + 7 * kCellWidth + 24, lineY);
}

void clsCalendar::drawDays(QPainter &painter) const
{
    for (int cell = 0; cell < 42; ++cell) {
        const QRect box = cellRect(cell);
        // Each cell is first painted white, so blank cells stay empty. Day cells then get their
        // record's fill and frame 2 pixels inside, with the number centred on the whole cell.
        painter.fillRect(box, Qt::white);
        const QDate day = CalendarMonth::dayInCell(m_year, m_month, cell);
        if (!day.isValid())
            continue;
        // Colours come from the record, so a selection change shows only after a repaint such as
        // RefreshCalendar's update().
        const clsDayInfo &info = dayInfo(day);
        const QRect inner = box.adjusted(2, 2, -2, -2);
        painter.fillRect(inner, info.BackColor);
        painter.setPen(info.RectColor);
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
        QFont dayFont = font();
        dayFont.setBold(info.Bold);
        painter.setFont(dayFont);
        painter.setPen(info.ForeColor);
        painter.drawText(box, Qt::AlignCenter, QString::number(day.day()));
    }
}
