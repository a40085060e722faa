#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// "Wait" with "Connecting to QuickBooks" and a busy bar: shown without
// waiting while the link to QuickBooks connects, closed by its caller.
class frmWait2 : public QDialog
{
    Q_OBJECT

public:
    explicit frmWait2(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};
