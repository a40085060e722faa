#pragma once

#include "core/editors/recordeditors.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// The summary of one customer, vendor or item: name, number, balance, the
// latest document and the latest payment (for an item: the latest purchase
// order, sale and receipt). The caller sets pbRegim and pbCustomerKey (for an
// item also the captions and the first two values), calls load() and shows
// the window with showModal().
class CustomData : public QDialog
{
    Q_OBJECT

public:
    explicit CustomData(db::Connection &connection, QWidget *parent = nullptr);

    // "Customer", "InvoiceList", "SOrderList", "Payment"; "Vendor",
    // "POrderList", "ReceiverList", "PaymentVen"; "Product"; empty shows nothing.
    QString pbRegim;
    std::int32_t pbCustomerKey = 0;

    // The texts an item's caller already holds (captions, name, code and
    // stock); set before load().
    void preset(const core::SummaryPreset &texts);

    // Fills the values; a failing query shows its errors and leaves what was
    // filled so far. False after such a failure.
    bool load();
    void showModal();

    // "Number: " the number, four blanks and the date "mm/dd/yy".
    static QString documentLine(const QString &number, const QDateTime &date);

    QLabel *Label1 = nullptr;  // "Name:"
    QLabel *Label2 = nullptr;  // "Customer Number:"
    QLabel *Label3 = nullptr;  // "Account Balance:"
    QLabel *Label4 = nullptr;  // "Last Invoice:"
    QLabel *Label5 = nullptr;  // "Last Payment:"
    QLabel *Label6 = nullptr;  // "Phone :"
    QLabel *lName = nullptr;
    QLabel *lNomer = nullptr;
    QLabel *lBalance = nullptr;
    QLabel *lInvoice = nullptr;
    QLabel *lPayment = nullptr;
    QLabel *lPhone = nullptr;
    QPushButton *cmdClose = nullptr;

    // What a pbRegim shows (defined with the queries).
    struct Kind;

private:
    bool loadParty(const Kind &kind, std::int32_t &partyKey);
    bool loadProduct(std::int32_t &itemKey);
    bool latest(const QString &sql, std::int32_t key, QLabel *target);

    db::Connection &m_connection;
};

}  // namespace tiz::masterdata
