#include "lists/filter/dateboxwidth.h"

#include "platform/text/centurywindow.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tiz::lists {

void DateBoxWidth::fit(QLineEdit &box, const QLocale &locale)
{
    // A year outside the century window is shown with four digits.
    const QString formats[] = { locale.dateFormat(QLocale::ShortFormat),
                                CenturyWindow::shortDateFormat(QDate(1800, 1, 1), locale) };
    const QFontMetrics metrics = box.fontMetrics();
    int widest = 0;
    for (const QString &format : formats)
        for (int month = 1; month <= 12; ++month)
            widest = qMax(widest, metrics.horizontalAdvance(locale.toString(QDate(2028, month, 28), format)));
    // One digit more for the digits of other years and days, and the caret.
    widest += metrics.horizontalAdvance(QLatin1Char('0')) + 1;

    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins margins = box.textMargins();
    // The line edit keeps 2 pixels of its own on each side of its text.
    const QSize text(widest + 2 * 2 + margins.left() + margins.right(), box.sizeHint().height());
    const QSize least = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &box);
    box.setMinimumWidth(qMax(box.minimumWidth(), least.width()));
}

}  // namespace tiz::lists
