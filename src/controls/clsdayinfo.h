#pragma once

#include <QColor>
#include <QDate>

// One day of the month grid with the colours it is drawn in.
struct clsDayInfo
{
    QDate DateTime;
    long Selected = 0;
    bool Bold = false;
    QColor BackColor = Qt::white;
    QColor ForeColor = Qt::black;
    QColor RectColor = Qt::white;

    // 1 paints the day selected (cyan on a blue frame), 0 plain; other
    // values only store the number.
    void setSelected(long selected)
    {
        Selected = selected;
        if (selected == 1) {
            BackColor = QColor(0, 255, 255);
            RectColor = QColor(0, 0, 255);
        } else if (selected == 0) {
            BackColor = Qt::white;
            ForeColor = Qt::black;
            RectColor = Qt::white;
        }
    }
};
