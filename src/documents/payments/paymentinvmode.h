#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::documents {

// One shown column of the applied-payments viewer.
struct PaymentInvColumn
{
    int column;
    const char *heading;
    int widthTwips;
    const char *format;  // nullptr: plain, left-aligned
};

// One mode of the applied-payments viewer: what it lists for a document,
// how, and which payment editor mode its commands open (nullptr: the rows
// are no payments and the commands do nothing).
struct PaymentInvMode
{
    const char *mode;
    const char *query;  // one '?' for the document's key
    const char *caption;
    std::uint32_t background;  // 0x00BBGGRR
    QList<PaymentInvColumn> columns;
    const char *totalLabel;
    const char *newRegim;
    const char *editRegim;
};

const QList<PaymentInvMode> &paymentInvModes();
const PaymentInvMode *findPaymentInvMode(const QString &mode);

}  // namespace tiz::documents
