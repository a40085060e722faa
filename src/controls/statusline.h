#pragma once

#include <QDate>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The strip along a form's bottom edge: the form's message on the left,
// today's date ("mm/dd/yy") on the right.
class StatusLine : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);

    QString Stext() const;
    void setStext(const QString &text);
    // True shows the message in bold.
    void setFtext(bool bold);

    // Shows the clock's date again; a timer calls it each minute so the date
    // follows midnight without waiting for a resize.
    void refreshDate();

    QFrame *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Picture2 = nullptr;
    QLabel *Label2 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    QTimer *m_dateTimer = nullptr;
};
