/*
 * Holds the sales kinds' OutputDescriptor row as a function-local static, built once on the first
 * call, so every caller shares the one row by reference, as OutputCommands keeps it in m_row. The
 * fields left out keep their defaults: optionsNewWhenNone stays false and the three File menu
 * captions stay nullptr, so the frame's own captions are used.
 */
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

}  // namespace tiz::documents
