/*
 * Handles a choice in a keyed combo box whose first two entries are the add-new entry and a
 * separator. Each public handler builds an editor request and hands pick() a refill callback and a
 * way to read the new key from the editor's report. pick() opens the editor on entry 0, and after
 * a save it refills the box and selects the new row. When the separator is chosen, pick() selects
 * the kept key again. A real entry returns its own key.
 */
#include "core/fillers/pickhandlers.h"

#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/values/lookups.h"
#include "core/fillers/templatecombo.h"
#include "core/windows/dialogs/messages.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <functional>

namespace Module1 {

namespace {

using tiz::core::AddNewEditors;
using tiz::core::AddNewRequest;
using tiz::core::AddNewResult;

// The protocol every handler shares. `newKey` turns the editor's report into
// the new row's key; `refill` fills the box again after a save.
std::int32_t pick(QComboBox *combo, std::int32_t &key, const AddNewRequest &request,
                  const std::function<void()> &refill,
                  const std::function<std::int32_t(const AddNewResult &)> &newKey)
{
    // The result starts as the kept key, so cancelling the editor or choosing the separator
    // returns the key unchanged.
    std::int32_t result = key;
    const int chosen = combo->currentIndex();
    // Index 0 is the add-new entry and index 1 the separator, matching the layout
    // FillTemplateCombo builds.
    if (chosen == 0) {
        const AddNewResult report = AddNewEditors::open(request);
        if (report.saved) {
            const std::int32_t added = newKey(report);
            // The refill runs before the reselect, because refilling rebuilds the entries and the
            // key must then be found among the new ones.
            refill();
            // A new key of 0 or less leaves the kept key as it was, so the old row is selected
            // again; the returned value is still `added`.
            if (added > 0)
                key = added;
            result = added;
        }
    } else if (chosen != 1) {
        // A real entry returns its item data at once; neither the kept key nor the selection is
        // touched.
        return SelectedItemData(combo);
    }
    // Reached after the editor (saved or cancelled) or after the separator: the box shows the kept
    // key's row.
    SelectComboItem(combo, key);
    return result;
}

std::int32_t reportedKey(const AddNewResult &report)
{
    return report.key;
}

AddNewRequest request(const char *editor, const QString &name = {})
{
    AddNewRequest r;
    r.editor = QString::fromLatin1(editor);
    r.name = name;
    return r;
}

}  // namespace

std::int32_t PickTerms(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key, const QString &name)
{
    return pick(combo, key, request("frmPaymentTerms", name), [&] { FillTermsCombo(c, combo); }, reportedKey);
}

std::int32_t PickShipVia(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key, const QString &name)
{
    return pick(combo, key, request("frmShipVia", name), [&] { FillShipViaCombo(c, combo); }, reportedKey);
}

std::int32_t PickPaymentMethod(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key, const QString &name)
{
    return pick(combo, key, request("frmPaymentMethod", name), [&] { FillPaymentMethodCombo(c, combo); },
                reportedKey);
}

std::int32_t PickTaxCode(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key)
{
    return pick(combo, key, request("frmSalesTaxCode"), [&] { FillTaxCodeCombo(c, combo); }, reportedKey);
}

std::int32_t PickTaxItem(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key, int &width)
{
    AddNewRequest r = request("ProduDet");
    r.itemKind = 10;
    // The item editor reports the saved item's full name; its key is looked up.
    return pick(combo, key, r, [&] { FillTaxItemCombo(c, combo, width); },
                [&](const AddNewResult &report) {
                    // The item is found again by its full name. When that lookup fails, its errors
                    // are shown and 0 is returned, which pick() does not take as a new key.
                    const auto added = GetProductKey(c, report.name);
                    if (!added)
                        ShowErrorList(c.errors());
                    return added.value_or(0);
                });
}

std::int32_t PickItem(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key, int top, int left)
{
    AddNewRequest r = request("ProduDet");
    r.top = top;
    r.left = left;
    return pick(combo, key, r, [&] { FillItemCombo(c, combo); }, reportedKey);
}

std::int32_t PickTemplate(tiz::db::Connection &c, QComboBox *combo, std::int32_t &key, const QString &kind,
                          int top, int left)
{
    AddNewRequest r = request("frmScreenOptions");
    r.kind = kind;
    r.top = top;
    r.left = left;
    return pick(combo, key, r, [&] { FillTemplateCombo(c, combo, kind); }, reportedKey);
}

}  // namespace Module1
