/*
 * Registers the two pickers with core::RecordPickers under their names. "CustomerListN" opens the
 * master-data picker filled from the request, and "InvoiceList" hands the request to
 * InvoiceList::pick.
 */
#include "lists/pickers/pickerinstaller.h"

#include "core/editors/recordpickers.h"
#include "lists/pickers/customerlistn.h"
#include "lists/pickers/invoicelist.h"
#include "platform/ui/dialogs.h"

namespace tiz::lists {

namespace {

    // The request's fields are copied onto the picker before Form_Load. pbInvKey carries the
    // parent key in and is read back as the chosen key. When the load fails, nothing is shown and
    // nothing is returned.
    core::PickerResult pickMasterData(const core::PickerRequest &request)
    {
        CustomerListN picker(request.owner);
        picker.regim = request.regim;
        picker.pbSelect = true;
        picker.pbInvKey = request.parent;
        picker.pbParent = request.documentKind;
        picker.pbLocation = request.location;
        picker.pbType = request.type;
        if (!picker.Form_Load())
            return std::nullopt;
        ui::execModal(picker);
        // Close, Esc and the frame choose nothing.
        if (!picker.wasChosen() || picker.pbInvKey < 1)
            return std::nullopt;
        return picker.pbInvKey;
    }

} // namespace

void installPickers()
{
    core::RecordPickers::install(QStringLiteral("CustomerListN"), pickMasterData);
    core::RecordPickers::install(QStringLiteral("InvoiceList"),
        [](const core::PickerRequest &request) { return InvoiceList::pick(request); });
}

} // namespace tiz::lists
