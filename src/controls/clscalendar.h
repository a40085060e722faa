#pragma once

#include "controls/clsdayinfo.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QWidget>

// The month grid of the date picker: draws the shown month, keeps the
// selected days and turns clicks and arrow keys into selections.
class clsCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit clsCalendar(QWidget *parent = nullptr);

    int ShownMonth() const { return m_month; }
    int ShownYear() const { return m_year; }
    // Either rebuilds the month data (and clears the selection).
    void setShownMonth(int month);
    void setShownYear(int year);

    // Selected days in the order they were selected.
    const QList<QDate> &SelectedDays() const { return m_selected; }
    const clsDayInfo &dayInfo(const QDate &day) const;

    void RefreshCalendar();
    void RefreshMonthData();
    // Ignored for a day outside the shown month.
    void SelectDay(const QDate &day);
    void UnSelectDay(const QDate &day);
    // "DD Mmm YYYY", the key of a day.
    static QString FormatKey(const QDate &day);

    // Geometry in pixels (a cell of 20 x 15, 4 between cells).
    static constexpr int kCellWidth = 20;
    static constexpr int kCellHeight = 15;
    static constexpr int kGap = 4;
    static constexpr int kLeft = 10;
    static constexpr int kHeaderHeight = 16;
    static constexpr int kTop = kCellHeight + 24;
    // The day under a point of the box; invalid when none.
    QDate dayAt(const QPoint &point) const;
    // Centre of a day's cell (for tests and accessibility).
    QPoint cellCentre(const QDate &day) const;

    // What a click with these modifiers does (see mousePressEvent).
    void clickDay(const QDate &day, Qt::KeyboardModifiers modifiers);
    // Right/Left move the first selected day by a day, Up/Down by a week,
    // within its month. True when the key was one of them and moved.
    bool moveByKey(int key);

signals:
    void DateClicked(Qt::MouseButton button, QDate date, QPoint cell);
    void DateKeyDown(int key, QDate date);
    // Enter or a double-click on a day.
    void dayAccepted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drawHeader(class QPainter &painter) const;
    void drawWeekdays(QPainter &painter) const;
    void drawDays(QPainter &painter) const;
    QRect cellRect(int cell) const;
    void selectOnly(const QDate &day);

    int m_month;
    int m_year;
    QMap<QDate, clsDayInfo> m_monthData;
    QList<QDate> m_selected;
    QDate m_anchor;
};
