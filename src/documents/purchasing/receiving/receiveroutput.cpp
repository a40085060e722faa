#include "documents/purchasing/receiving/receiveroutput.h"

#include "documents/purchasing/order/purchaseorderoutput.h"

namespace tiz::documents {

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
        own.hasSaveAsHtml = false; // a receipt goes out by e-mail, not as a saved page
        own.pageOptionsEntry = "&Page Options";
        own.previewEntry = "Previe&w";
        own.printEntry = "P&rint";
        return own;
    }();
    return row;
}

}  // namespace tiz::documents
