#pragma once

#include "platform/db/value.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class clsCalendar;

// The date picker: a month list, a year with "<" and ">", and the month grid.
// The caller sets TekDate, places the window next to its date box, runs it
// with showModal() and, when it returns True (flag), writes TekDate into the
// box. Enter or a double-click accepts the day; Esc or a click outside the
// window closes it without a date.
class Calendar : public QDialog
{
    Q_OBJECT

public:
    explicit Calendar(QWidget *parent = nullptr);

    // The start date; a Null or a value that is not a date means today.
    void setTekDate(const tiz::Value &date);
    QDate TekDate() const { return m_current; }

    // True once the user accepted a day; reset at each showing, so a value
    // left from an earlier use never reads as a choice.
    bool flag = false;
    bool fLoad = false;

    // Resets flag, shows the current date's month and runs the window
    // modally (through the dialog seam). The result is flag.
    bool showModal();
    // What each activation does: year box, month list and grid show the
    // current date, which is selected.
    void activate();

    // Closes the window without a date when the left button is down with the
    // cursor (screen pixels) outside it; the timer calls it every 100 ms.
    bool closeIfClickedOutside(const QPoint &cursor, bool leftButtonDown);

    QComboBox *cboMonth = nullptr;
    QLineEdit *txtYear = nullptr;
    QPushButton *cmdMinus = nullptr;
    QPushButton *cmdPlus = nullptr;
    clsCalendar *picCalendar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monthChosen(int index);
    void changeYear(int by);
    void showCurrentDate();
    void takeFirstSelectedDay();
    void acceptDay();
    static QDate dateFrom(const tiz::Value &value);

    QDate m_current;
    QTimer *m_outsideTimer = nullptr;
};
