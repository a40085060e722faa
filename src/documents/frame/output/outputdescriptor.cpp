#include "documents/frame/output/outputdescriptor.h"

namespace tiz::documents {

const OutputDescriptor &salesOutput()
{
    static const OutputDescriptor row {
        .commands = OutputPrint | OutputPreview | OutputEmail | OutputSaveAsHtml | OutputTemplate | OutputOptions
                    | OutputPageOptions | OutputPaid,
        .printNeedsParty = false,
        .printNeedsTemplate = true,
        .separatorIsOwnTemplate = true,
        .printNames = true,
        .previewNeedsParty = true,
        .previewChosenTemplate = true,
        .fixedLayouts = { "Invoice", "Order" },
        .mail = MailRoad::DocumentPage,
        .designerFile = true,
        .designerOrderKind = "Order",
        .options = OptionsFollowUp::RefillAndMark,
        .pageOptions = PageOptionsFollowUp::SerialSwitch,
        .paidMode = nullptr,
        .paidRereads = true,
        .hasSaveAsHtml = true,
        .partyEmail = "SELECT Email FROM Customer WHERE CustomerKey = ?",
    };
    return row;
}

// Work orders and transfers: no template check or names in Print, the
// order's own template in Preview, the mailer's page (it has none for them).
const OutputDescriptor &stockMoveOutput()
{
    static const OutputDescriptor row {
        .commands = OutputPrint | OutputPreview | OutputEmail | OutputTemplate | OutputOptions | OutputPageOptions
                    | OutputPaid,
        .printNeedsParty = false,
        .printNeedsTemplate = false,
        .separatorIsOwnTemplate = true,
        .printNames = false,
        .previewNeedsParty = true,
        .previewChosenTemplate = false,
        .fixedLayouts = {},
        .mail = MailRoad::MailDocument,
        .designerFile = false,
        .designerOrderKind = "WorkOrder",
        .options = OptionsFollowUp::ReapplyOnly,
        .pageOptions = PageOptionsFollowUp::SerialSwitch,
        .paidMode = "Payment",
        .paidRereads = false,
        .hasSaveAsHtml = false,
        .partyEmail = "SELECT Email FROM Customer WHERE CustomerKey = ?",
    };
    return row;
}

// The purchase order's Print, Preview, E-mail, Save As Html, screen and
// page options; its other commands are the frame's.
const OutputDescriptor &purchaseOrderOutput()
{
    static const OutputDescriptor row {
        .commands = OutputPrint | OutputPreview | OutputEmail | OutputSaveAsHtml | OutputOptions | OutputPageOptions,
        .printNeedsParty = true,
        .printNeedsTemplate = true,
        .separatorIsOwnTemplate = false,
        .printNames = true,
        .previewNeedsParty = true,
        .previewChosenTemplate = false,
        .fixedLayouts = { "POrder" },
        .mail = MailRoad::DocumentPage,
        .designerFile = true,
        .designerOrderKind = "",
        .options = OptionsFollowUp::RefillAndMark,
        .pageOptions = PageOptionsFollowUp::GridColumns,
        .paidMode = nullptr,
        .paidRereads = true,
        .hasSaveAsHtml = true,
        .partyEmail = "SELECT Email FROM Vendor WHERE VendorKey = ?",
        .optionsNewWhenNone = true,
        .pageOptionsEntry = "Page &Options",
        .printEntry = "&Print",
    };
    return row;
}

// The item receipt's Print, Preview and page options; its E-mail and
// screen options are its own.
const OutputDescriptor &receiverOutput()
{
    static const OutputDescriptor row = [] {
        OutputDescriptor own = purchaseOrderOutput();
        own.commands = OutputPrint | OutputPreview | OutputPageOptions;
        own.fixedLayouts = { "Receiver" };
        own.printNeedsParty = false; // a receipt prints without a vendor
        own.mail = MailRoad::MailDocument;
        own.optionsNewWhenNone = false;
        own.pageOptionsEntry = nullptr;
        own.printEntry = nullptr;
        return own;
    }();
    return row;
}

}  // namespace tiz::documents
