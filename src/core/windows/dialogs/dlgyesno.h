#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "Yes or No": a question with "&Yes", "&No" and the box "Add records without
// question", which lets the caller skip the next questions of the same run.
// Three more buttons ("Update &all", "Add &new only", "&Cancel") are hidden
// unless a caller shows them. Each button sets its member and closes.
class dlgYesNo : public QDialog
{
    Q_OBJECT

public:
    explicit dlgYesNo(QWidget *parent = nullptr);

    bool answ = false;
    int cNotAsk = 0;  // the check box (1 checked) as it was when "&Yes" was pressed
    bool pbUpdateAll = false;
    bool pbOnlyAdd = false;
    bool pbCancel = false;

    QLabel *Msg = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *cmdUpdateAll = nullptr;
    QPushButton *cmdOnlyAdd = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Shows the question modally (through the dialog seam); the result is answ.
    bool ask(const QString &message);

private:
    QPushButton *button(const QString &name, const QString &caption);
};
