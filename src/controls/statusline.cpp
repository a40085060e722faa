/*
 * Builds a grey status strip with two sunken fields: a message label on the left that callers set
 * and can make bold, and a date label on the right. A one-minute timer and every layout pass
 * rewrite the date from tiz::ui::clock(). Every resize places both fields again through layOut.
 */
#include "controls/statusline.h"

#include "platform/ui/clock.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {

QFrame *field(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

}  // namespace

StatusLine::StatusLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusLine"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);
    Picture1 = field(this, "Picture1");
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Picture2 = field(this, "Picture2");
    Label2 = new QLabel(Picture2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    setMinimumHeight(fontMetrics().height() + 8);
    m_dateTimer = new QTimer(this);
    // With a one-minute interval, a change of day shows within a minute.
    m_dateTimer->setInterval(60 * 1000);
    connect(m_dateTimer, &QTimer::timeout, this, &StatusLine::refreshDate);
    m_dateTimer->start();
    layOut();
}

QString StatusLine::Stext() const
{
    return Label1->text();
}

void StatusLine::setStext(const QString &text)
{
    Label1->setText(text);
}

void StatusLine::setFtext(bool bold)
{
    QFont font = Label1->font();
    font.setBold(bold);
    Label1->setFont(font);
}

void StatusLine::refreshDate()
{
    // The explicit numeric format gives a two-digit-year month/day/year text.
    Label2->setText(tiz::ui::clock().now().date().toString(QStringLiteral("MM/dd/yy")));
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void StatusLine::layOut()
{
    // Message field three quarters wide; the date field takes the rest up to
    // a square as high as the strip. Heights never go below 0, however small
    // the strip is made.
    const int w = width();
    const int h = height();
    const int inner = std::max(0, h - 4);
    // Example: a 400 x 24 strip gives a 300 x 20 message field at (2,2). The date field then
    // starts at x 304 and is 400 - 304 - 24 = 72 wide.
    Picture1->setGeometry(2, 2, w * 3 / 4, inner);
    Label1->setGeometry(4, 1, Picture1->width() - 4, std::max(0, inner - 2));
    const int left = Picture1->x() + Picture1->width() + 2;
    Picture2->setGeometry(left, 2, std::max(0, w - left - h), inner);
    Label2->setGeometry(0, 1, Picture2->width(), std::max(0, inner - 2));
    refreshDate();
}
