#include "db/viewtexts.h"

#include "db/views/modulesqlviews.h"

#include <array>

namespace ModuleSQL {

namespace {

    struct ViewDefinition
    {
        const char *name;
        QString (*statement)(tiz::db::Engine engine);
    };

    // Views read views: each comes after the views it reads.
    constexpr auto creationOrder = std::to_array<ViewDefinition>({
        { "CustomerTotal", &CustomerTotal },
        { "CustomerPaid", &CustomerPaid },
        { "CustomerBalance", &CustomerBalance },
        { "CustomerBalance0", &CustomerBalance0 },
        { "CustomerBalance1", &CustomerBalance1 },
        { "CustomerBalance2", &CustomerBalance2 },
        { "CustomerBalance3", &CustomerBalance3 },
        { "PaymentDetaili", &PaymentDetaili },
        { "PaymentDetaili2", &PaymentDetaili2 },
        { "PaymentDetailO", &PaymentDetailO },
        { "PaymentDetailVenO", &PaymentDetailVenO },
        { "PaymentDetailVenR", &PaymentDetailVenR },
        { "InvPay", &InvPay },
        { "InvPay0", &InvPay0 },
        { "InvPay2", &InvPay2 },
        { "InvPay3", &InvPay3 },
        { "PaymentApply", &PaymentApply },
        { "PaymentApply0", &PaymentApply0 },
        { "PaymentApply02", &PaymentApply02 },
        { "OnOrdered1", &OnOrdered1 },
        { "OnOrder", &OnOrder },
        { "OrderSale", &OrderSale },
        { "OrderSale0", &OrderSale0 },
        { "pAllocated1", &pAllocated1 },
        { "pAllocated", &pAllocated },
        { "PaymentAppVen", &PaymentAppVen },
        { "PaymentAppVen0", &PaymentAppVen0 },
        { "PaymentAppVen02", &PaymentAppVen02 },
        { "POrderPay", &POrderPay },
        { "POrderReport", &POrderReport },
        { "PurchasePr", &PurchasePr },
        { "SalePr", &SalePr },
        { "ProdOnHand", &ProdOnHand },
        { "Stock", &Stock },
        { "Stock2", &Stock2 },
        { "InvoiceDetailq", &InvoiceDetailq },
        { "OrderDetailq", &OrderDetailq },
        { "ReceiverDetailq", &ReceiverDetailq },
        { "Profit", &Profit },
        { "ReceivListReport", &ReceivListReport },
        { "ReceivListReport1", &ReceivListReport1 },
        { "ReceivPay", &ReceivPay },
        { "ReceivPay1", &ReceivPay1 },
        { "ReceivReport", &ReceivReport },
        { "ReceivReport2", &ReceivReport2 },
        { "SalesReport", &SalesReport },
        { "ReorderReport", &ReorderReport },
        { "VendorTotal", &VendorTotal },
        { "VendorPaid", &VendorPaid },
        { "VendorBalance0", &VendorBalance0 },
        { "VendorBalance", &VendorBalance },
        { "VendorBalance1", &VendorBalance1 },
        { "VendorBalance2", &VendorBalance2 },
        { "VendorBalance3", &VendorBalance3 },
        { "TransferWarehouse", &TransferWarehouse },
        { "SOrderReport", &SOrderReport },
        { "InvReport", &InvReport },
        { "TransferReport", &TransferReport },
        { "WorkOrderReport", &WorkOrderReport },
    });

} // namespace

QList<ViewText> viewTexts(tiz::db::Engine engine)
{
    QList<ViewText> texts;
    texts.reserve(qsizetype(creationOrder.size()));
    for (const ViewDefinition &view : creationOrder)
        texts.append({ QString::fromLatin1(view.name), view.statement(engine) });
    return texts;
}

} // namespace ModuleSQL
