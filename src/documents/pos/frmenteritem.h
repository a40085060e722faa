#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tiz::documents {

class frmPOS;

// Entry of items by bar code and quantity, and in edit mode the change of
// one receipt line's quantity.
class frmEnterItem : public QDialog
{
    Q_OBJECT

public:
    explicit frmEnterItem(frmPOS &screen, QWidget *parent = nullptr);

    bool pbEdit = false;
    double pbQty = 0;
    QString pbItem;
    QString pbDescr;
    bool pbModif = false;

    QLabel *lblCod;
    QLineEdit *txtCod;
    QLineEdit *txtQty;
    QLabel *lblFullName;
    QLabel *lblDescription;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdReceipt;
    QPushButton *cmdPlus;
    QPushButton *cmdMinus;

    static inline const QString kNotFound = QStringLiteral("Not found!");

    void Form_Load();
    // The code box lost the focus: look the code up.
    void txtCod_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdReceipt_Click();
    // "+" and "-": the quantity one step up or down.
    void step(int direction);

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearEntry();
    // False (the cashier told) when the quantity box holds more than a
    // line takes.
    bool addTyped(std::int32_t key);
    void refuseQuantity(const QString &typed);

    frmPOS &m_screen;
    double mStep = 1;
    QString mFocusName;
    bool mActivated = false;
    std::int32_t m_foundKey = 0;
};

}  // namespace tiz::documents
