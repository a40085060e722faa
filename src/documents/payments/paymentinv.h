#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace tiz::grid {
class GridView;
class RecordsetModel;
}

namespace tiz::documents {

class Payment;
struct PaymentInvMode;

// The applied-payments viewer: for one document, the payments applied to
// it (or the invoices shipped under a sales order, the receipts under a
// purchase order) with their sum. From the payment modes it opens the
// payment editor to add or edit a payment, and tells its opener whether
// one was saved.
class PaymentInv : public QDialog
{
    Q_OBJECT
public:
    explicit PaymentInv(db::Connection &connection, QWidget *parent = nullptr);
    ~PaymentInv() override;

    QString pbRegim;
    std::int32_t pbInvKey = -1;
    QString pbInvNomer;
    std::int32_t pbCustomer = -1;
    bool pbNeedSave = false;
    bool pbOpen = false;

    db::Recordset rs;

    // False when the rows could not be read (the reason was shown).
    bool Form_Load();
    void SetupPaymentGrid();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdClose_Click();

    QLabel *lblPaidTotal = nullptr, *Label1 = nullptr;
    QPushButton *cmdNew = nullptr, *cmdEdit = nullptr, *cmdClose = nullptr, *cmdDelete = nullptr;
    grid::GridView *grdPaymentInv = nullptr;

protected:
    void done(int result) override;

private:
    bool readRows();
    void showEveryColumn();
    // Runs a payment editor set up by `prepare`; true when it saved.
    bool runEditor(const std::function<void(Payment &)> &prepare);

    db::Connection &m_connection;
    const PaymentInvMode *m_mode = nullptr;
    grid::RecordsetModel *m_model = nullptr;
};

}  // namespace tiz::documents
