#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::preview {

// What a caller asks the template preview to print: the kind, the records
// in printing order (each key with the number or name that messages use),
// the chosen template and how to print.
struct PrintRequest
{
    struct Record
    {
        std::int32_t key = 0;
        QString name;  // document number or name; may be empty
    };

    QString kind;  // "Invoice", "Order", "Payment", "Product", "Customer" ...
    QList<Record> records;
    std::int32_t templateKey = 0;  // below 1: none chosen
    bool print = false;      // print right after loading
    bool fastPrint = false;  // with print: every page, no dialog, no window
    QString dateFrom;        // statements: the period
    QString dateTo;
    // The button the caller's window offers for a missing template, named
    // in the message about it.
    QString templateButton = QStringLiteral("Template");
};

}  // namespace tiz::preview
