/*
 * Lets the user pick a day through a month combo, a year shown between "<" and ">", and a
 * clsCalendar day grid. m_current holds the date in view: setTekDate seeds it, each change of
 * month or year passes it through CalendarMonth::clamped, and showCurrentDate redraws the grid
 * from it. showModal returns flag, which is true only when acceptDay closed the dialog. While the
 * dialog is visible, a timer polls the mouse and closes it like Cancel when the left button is
 * down outside it.
 */
#include "controls/calendar.h"

#include "controls/calendarmonth.h"
#include "controls/clscalendar.h"
#include "core/windows/mousebuttons.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

Calendar::Calendar(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QStringLiteral("                  Calendar"));
    setAutoFillBackground(true);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(teal);

    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    // Index 0 is January, so the month is always index + 1.
    for (int month = 1; month <= 12; ++month)
        cboMonth->addItem(QLocale().standaloneMonthName(month, QLocale::LongFormat));
    cmdMinus = new QPushButton(QStringLiteral("<"), this);
    cmdMinus->setObjectName(QStringLiteral("cmdMinus"));
    cmdMinus->setAccessibleName(QStringLiteral("Previous year"));
    cmdPlus = new QPushButton(QStringLiteral(">"), this);
    cmdPlus->setObjectName(QStringLiteral("cmdPlus"));
    cmdPlus->setAccessibleName(QStringLiteral("Next year"));
    for (QPushButton *button : {cmdMinus, cmdPlus}) {
        // Not auto-default, so Enter never triggers a year change.
        button->setAutoDefault(false);
        button->setFixedWidth(24);
    }
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    // The year changes only through the two buttons.
    txtYear->setReadOnly(true);
    txtYear->setFrame(false);
    txtYear->setAlignment(Qt::AlignCenter);
    txtYear->setFixedWidth(48);
    picCalendar = new clsCalendar(this);

    auto *top = new QHBoxLayout;
    top->addWidget(cboMonth, 1);
    top->addWidget(cmdMinus);
    top->addWidget(txtYear);
    top->addWidget(cmdPlus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(picCalendar);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboMonth, &QComboBox::currentIndexChanged, this, &Calendar::monthChosen);
    connect(cmdMinus, &QPushButton::clicked, this, [this] { changeYear(-1); });
    connect(cmdPlus, &QPushButton::clicked, this, [this] { changeYear(1); });
    // A click or key on a day only moves m_current; only dayAccepted closes the dialog.
    connect(picCalendar, &clsCalendar::DateClicked, this, &Calendar::takeFirstSelectedDay);
    connect(picCalendar, &clsCalendar::DateKeyDown, this, &Calendar::takeFirstSelectedDay);
    connect(picCalendar, &clsCalendar::dayAccepted, this, &Calendar::acceptDay);
    // Lets Enter in the month combo accept the current day, in eventFilter.
    cboMonth->installEventFilter(this);

    m_outsideTimer = new QTimer(this);
    m_outsideTimer->setInterval(100);
    connect(m_outsideTimer, &QTimer::timeout, this,
            [this] { closeIfClickedOutside(QCursor::pos(), Module1::IsMouseButtonDown(1)); });
    m_current = tiz::ui::clock().now().date();
    fLoad = true;
}

QDate Calendar::dateFrom(const tiz::Value &value)
{
    // Date-time values give their date; other values that are not text give an invalid date.
    if (value.isDateTime())
        return value.toDateTime().date();
    if (!value.isText())
        return {};
    const QString text = value.toText().trimmed();
    QDate date = QLocale().toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    if (!date.isValid()) {
        // Two-digit years: 30 to 99 are the 1900s, 00 to 29 the 2000s.
        date = QDate::fromString(text, QStringLiteral("M/d/yy"));
        // fromString reads yy in the 1900s, so "1/2/29" parses as 1929 and becomes 2029, while
        // "1/2/30" stays 1930.
        if (date.isValid() && date.year() < 1930)
            date = date.addYears(100);
    }
    // An invalid date when no format matched; setTekDate then falls back to today.
    return date;
}

void Calendar::setTekDate(const tiz::Value &date)
{
    const QDate start = dateFrom(date);
    m_current = start.isValid() ? start : tiz::ui::clock().now().date();
}

bool Calendar::showModal()
{
    // Reset first, so closing without accepting a day returns false.
    flag = false;
    activate();
    tiz::ui::execModal(*this);
    return flag;
}

void Calendar::activate()
{
    txtYear->setText(QString::number(m_current.year()));
    picCalendar->setShownYear(m_current.year());
    // Setting the same index emits no signal, so monthChosen is called directly to still draw the
    // month.
    if (cboMonth->currentIndex() == m_current.month() - 1)
        monthChosen(m_current.month() - 1);
    else
        cboMonth->setCurrentIndex(m_current.month() - 1);
    picCalendar->setFocus();
}

void Calendar::monthChosen(int index)
{
    if (index < 0)
        return;
    picCalendar->setShownMonth(index + 1);
    m_current = CalendarMonth::clamped(m_current.year(), index + 1, m_current.day());
    showCurrentDate();
}

void Calendar::changeYear(int by)
{
    // The year is held within CalendarMonth's range; at a limit, pressing the button just redraws
    // the same year.
    const int year = std::clamp(m_current.year() + by, CalendarMonth::kFirstYear, CalendarMonth::kLastYear);
    txtYear->setText(QString::number(year));
    picCalendar->setShownYear(year);
    m_current = CalendarMonth::clamped(year, m_current.month(), m_current.day());
    showCurrentDate();
}

void Calendar::showCurrentDate()
{
    // The shown year and month are set only when they differ, then the grid is refreshed and the
    // day selected.
    if (picCalendar->ShownYear() != m_current.year())
        picCalendar->setShownYear(m_current.year());
    if (picCalendar->ShownMonth() != m_current.month())
        picCalendar->setShownMonth(m_current.month());
    picCalendar->RefreshMonthData();
    picCalendar->SelectDay(m_current);
    picCalendar->RefreshCalendar();
}

void Calendar::takeFirstSelectedDay()
{
    // With several days selected, the first one is taken.
    if (!picCalendar->SelectedDays().isEmpty())
        m_current = picCalendar->SelectedDays().first();
}

void Calendar::acceptDay()
{
    takeFirstSelectedDay();
    // Set before accept so showModal returns true.
    flag = true;
    accept();
}

// Returns true only when it closed the dialog. A press anywhere inside the frame, title bar
// included, does nothing.
bool Calendar::closeIfClickedOutside(const QPoint &cursor, bool leftButtonDown)
{
    if (!leftButtonDown || frameGeometry().contains(cursor))
        return false;
    // Stopped before reject so the poll cannot fire again while the dialog closes.
    m_outsideTimer->stop();
    reject();
    return true;
}

void Calendar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Polling runs only while the dialog is shown; hideEvent stops it.
    m_outsideTimer->start();
}

void Calendar::hideEvent(QHideEvent *event)
{
    m_outsideTimer->stop();
    QDialog::hideEvent(event);
}

bool Calendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cboMonth && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter accepts the current day instead of reaching the dialog's own default handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            acceptDay();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
