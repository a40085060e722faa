/*
 * Builds the purchase order's output descriptor once, as a function-local static, and hands every
 * caller a reference to that same row. The frame reads the row to learn which output commands the
 * order offers and how Print, Preview, e-mail, the designer and the options behave. It also gives
 * the vendor e-mail query and the menu captions.
 */
#include "documents/purchasing/order/purchaseorderoutput.h"

namespace tiz::documents {

// The purchase order's Print, Preview, E-mail, Save As Html, screen and
// page options; its other commands are the frame's.
const OutputDescriptor &purchaseOrderOutput()
{
    // This is initialized on the first call and lives until the program ends. C++20 designated
    // initializers must follow the member order of OutputDescriptor.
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

}  // namespace tiz::documents
