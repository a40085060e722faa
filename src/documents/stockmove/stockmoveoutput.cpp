#include "documents/stockmove/stockmoveoutput.h"

namespace tiz::documents {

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

}  // namespace tiz::documents
