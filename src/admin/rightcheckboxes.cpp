/*
 * Builds the security form's right check boxes from one fixed table and keys each box by the Users
 * column it stands for, so the form can bind every box to that column of the current user row.
 * Each table entry picks one of two grid columns, and boxes stack downward in table order within
 * their column.
 */
#include "admin/rightcheckboxes.h"

#include <QCheckBox>
#include <QGridLayout>

namespace tiz::admin {

namespace {

    // One right: the Users column the box binds to, its caption, whether the box is visible, and
    // the grid column that holds it.
    struct RightBox
    {
        const char *column;
        const char *caption;
        bool shown;
        int gridColumn; // 0: lists, 1: new records
    };

    const RightBox kBoxes[] = {
        { "Company", "Company:", true, 0 },
        { "VendorList", "Vendors:", true, 0 },
        { "ReceiveList", "Receiving:", true, 0 },
        { "CustomerList", "Customers:", true, 0 },
        { "InvoiceList", "Shipping:", true, 0 },
        { "Report", "Reports:", true, 0 },
        { "ProductList", "Items:", true, 0 },
        { "TransferList", "Transfers:", true, 0 },
        { "DbBackup", "Backup database:", true, 0 },
        { "DbRestore", "Restore database:", true, 0 },
        { "VendorNew", "Vendor:", true, 1 },
        { "ReceiveNew", "Receiving:", true, 1 },
        { "CustomerNew", "Customer:", true, 1 },
        { "InvoiceNew", "Shipping:", true, 1 },
        { "ProductNew", "Item:", true, 1 },
        { "SalesReceiptNew", "Point of sale:", true, 1 },
        { "TransferNew", "Transfer:", true, 1 },
        { "POrderList", "POrders:", false, 0 },
        { "PayList", "Pay to Vendors", false, 0 },
        { "OrderList", "Sale Orders:", false, 0 },
        { "PaymentList", "Payments:", false, 0 },
        { "WorkOrderList", "Work Orders:", false, 0 },
        { "SalesReceiptList", " Sale Receipt:", false, 0 },
        { "AdjustingList", "Adjusting :", false, 0 },
        { "POrderNew", "POrder:", false, 1 },
        { "PayNew", "Pay to Vendor", false, 1 },
        { "OrderNew", "Sale Order:", false, 1 },
        { "PaymentNew", "Payment:", false, 1 },
        { "WorkOrderNew", "Work Order:", false, 1 },
        { "AdjustingNew", "Adjusting:", false, 1 },
    };

} // namespace

void RightCheckBoxes::create(QGridLayout *layout)
{
    // Next free row of each grid column: for example the tenth list right, DbRestore, lands in row
    // 9 of column 0, and the first new-record right, VendorNew, lands in row 0 of column 1.
    int nextRow[2] = { 0, 0 };
    for (const RightBox &right : kBoxes) {
        auto *box = new QCheckBox(QString::fromLatin1(right.caption));
        const QString column = QString::fromLatin1(right.column);
        box->setObjectName(QStringLiteral("chk") + column);
        box->setLayoutDirection(Qt::RightToLeft); // caption before the box
        layout->addWidget(box, nextRow[right.gridColumn]++, right.gridColumn);
        // Hidden boxes still take a grid cell and a map entry, so binding by column name finds
        // every right.
        box->setVisible(right.shown);
        // Two captions repeat ("Receiving:", "Shipping:"), but each column name appears once in
        // the table, so no entry overwrites another.
        m_boxes.insert(column, box);
    }
}

} // namespace tiz::admin
