#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tiz::documents {

// The payment window before a receipt is saved: the change is the payment
// less the total; nothing typed here is stored.
class frmTotalPOS : public QDialog
{
    Q_OBJECT

public:
    explicit frmTotalPOS(QWidget *parent = nullptr);

    bool pbOK = false;
    QLineEdit *txtTotal;
    QLineEdit *txtPayment;
    QLineEdit *txtChange;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

    // Places the window; the caller sets txtTotal and txtPayment after it.
    void Form_Load();
    void txtPayment_Change();

protected:
    void done(int result) override;
};

}  // namespace tiz::documents
