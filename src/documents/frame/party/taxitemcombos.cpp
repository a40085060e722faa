/*
 * Wires the two tax combos to the header: each combo's activation runs chosen() with its tax
 * number. "<Add new>" opens the item editor through addTaxItem() and reselects. A real item copies
 * its key and its stored rate into that tax's header columns and recalculates the totals. Every
 * handled activation marks the document changed.
 */
#include "documents/frame/party/taxitemcombos.h"

#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/entrybox.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"

#include <QComboBox>

namespace tiz::documents {

namespace taxitemcombos_detail {

    // The columns of tax 1 and tax 2.
    const char *const kCodeColumns[] = { nullptr, "TaxCode", "TaxCode2" };
    // Index 0 is unused, so the tax number 1 or 2 indexes these arrays directly.
    const char *const kRateColumns[] = { nullptr, "TaxRate", "TaxRate2" };
    // The item kind given to the add-new editor, so that it creates a sales-tax item.
    constexpr int kSalesTaxItem = 10;

}  // namespace taxitemcombos_detail

TaxItemCombos::TaxItemCombos(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    // The lambda captures the tax number, so one handler serves both combos.
    for (int tax : { 1, 2 })
        connect(editor.cmbTax[tax], &QComboBox::activated, this, [this, tax] { chosen(tax); });
}

void TaxItemCombos::chosen(int tax)
{
    using namespace taxitemcombos_detail;
    QComboBox *combo = m_editor.cmbTax[tax];
    // Activations before the document is loaded, or with no entry selected, are ignored.
    if (!m_editor.isLoaded() || combo->currentIndex() < 0)
        return;
    // addTaxItem reselects an entry, so when the new item ends up selected (index 2 or more) the
    // block below applies it in this same call.
    if (combo->currentIndex() == 0)
        addTaxItem(tax);
    // Entries 0 and 1 are "<Add new>" and the separator.
    if (combo->currentIndex() >= 2) {
        // The entry's text shows the rate rounded; the tax takes the item's
        // rate as stored, which the entry carries.
        const std::optional<double> rate = core::EntryBox::storedFigure(*combo, combo->currentIndex());
        // The combo is put back on the header's current code so that it shows what the document
        // actually holds.
        if (!rate) {
            // Every filler gives its entries the rate; one without it changes nothing.
            const tiz::Value kept = m_editor.header(QLatin1String(kCodeColumns[tax]));
            Module1::SelectComboItem(combo, std::int32_t(Module1::NumOrZero(kept)));
            return;
        }
        m_editor.setHeader(QLatin1String(kCodeColumns[tax]), combo->currentData().toInt());
        m_editor.setHeader(QLatin1String(kRateColumns[tax]), *rate);
        m_editor.RecalcTotals();
    }
    // This also runs for the separator and after a cancelled add-new, so those still mark the
    // document changed.
    m_editor.SetChanged(true);
}

void TaxItemCombos::addTaxItem(int tax)
{
    using namespace taxitemcombos_detail;
    QComboBox *combo = m_editor.cmbTax[tax];
    core::AddNewRequest request;
    request.editor = QStringLiteral("ProduDet");
    request.itemKind = kSalesTaxItem;
    const core::AddNewResult added = core::AddNewEditors::open(request);
    // A fill failure shows the connection's errors and returns with the combo left unselected.
    if (added.saved) {
        int width = 0;
        if (!Module1::FillTaxItemCombo(m_editor.connection(), combo, width)) {
            Module1::ShowErrorList(m_editor.connection().errors());
            return;
        }
        // Only the code is set here; its rate is copied when chosen() carries on with the selected
        // entry.
        if (added.key > 0)
            m_editor.setHeader(QLatin1String(kCodeColumns[tax]), added.key);
    }
    // The header's code is reselected, so the combo shows either the new item or the one it held
    // before.
    const auto key = std::int32_t(Module1::NumOrZero(Module1::FieldNum(m_editor.header(QLatin1String(kCodeColumns[tax])))));
    Module1::SelectComboItem(combo, key);
}

}  // namespace tiz::documents
