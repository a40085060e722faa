#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Find": one window for the whole run. "Find" hides it, so the text is
// offered again (selected) at the next showing; "Cancel" closes it, and the
// next showing starts with an empty box.
class Find : public QDialog
{
    Q_OBJECT

public:
    // The run's one instance.
    static Find &instance();

    bool mbFind = false;
    QString mbSearch;

    QLineEdit *txtFind = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Shows the window modally (through the dialog seam); the result is mbFind.
    bool ask();

    // "Cancel", Esc and closing the window: the window unloads.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit Find(QWidget *parent = nullptr);
    void findClicked();
    void selectText();
};
