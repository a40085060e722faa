/*
 * Before an invoice is saved, checks whether its typed tax rate must go to QuickBooks as one of
 * QuickBooks' sales tax items, and if so sets that item. It lets the save go on untouched in these
 * cases: no tax terms, a kind other than Invoice, tax calculation off, an invoice QuickBooks
 * neither holds nor will hold, a rate equal to the current item's, or a stored invoice whose rate
 * and tax code are as read. Otherwise it reads the items of that rate. It refuses the save when
 * there are none or the user declines to choose; on a choice it writes the item's key into TaxCode
 * and recomputes the totals.
 */
#include "documents/sales/quickbookstaxrate.h"

#include "core/fillers/comboselection.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/sales/invoicetaxterms.h"
#include "documents/sales/quickbooksitemchoice.h"
#include "core/quickbooks/quickbooksitems.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <optional>

namespace tiz::documents {

namespace {

    constexpr int kTaxRateBox = 15;
    constexpr int kCalcTaxBox = 0;
    // Uses the same rate comparison as InvoiceTaxTerms, so a rate judged equal here is judged
    // equal by the totals too.
    bool sameRate(double a, double b) { return InvoiceTaxTerms::sameRate(a, b); }

}  // namespace

bool takeQuickBooksTaxRate(DocumentEditor &editor)
{
    InvoiceTaxTerms *held = InvoiceTaxTerms::of(editor);
    if (!held || editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) != 0
        || !editor.chkFields[kCalcTaxBox]->isChecked())
        return true;
    // A TxnID of only spaces counts as blank: the invoice is not yet held by QuickBooks.
    const bool heldByQuickBooks = !editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty();
    InvoiceTaxTerms::Terms terms;
    // Reading the terms may throw; the connection's errors are shown and the save is refused.
    try {
        terms = held->current();
    } catch (const std::exception &) {
        Module1::ShowErrorList(editor.connection().errors());
        return false;
    }
    if (!terms.heldOrWillBeHeld(heldByQuickBooks))
        return true;
    // The rate as typed in the rate box, not the header's value.
    const double rate = Module1::NumOrZero(tiz::Value(editor.txtFields[kTaxRateBox]->text()));
    if (terms.quickBooksItem && sameRate(rate, terms.rate))
        return true;
    // A stored invoice whose rate was not changed here keeps what it has.
    const int rateColumn = editor.rs.fieldIndex(QStringLiteral("TaxRate"));
    const int itemColumn = editor.rs.fieldIndex(QStringLiteral("TaxCode"));
    // Applies only to a stored invoice whose table has both columns: originalValue gives what was
    // read, so an unchanged rate with an unchanged tax code passes.
    if (!editor.pbNew && rateColumn >= 0 && itemColumn >= 0
        && sameRate(rate, Module1::NumOrZero(editor.rs.originalValue(rateColumn)))
        && Module1::NumOrZero(editor.rs.originalValue(itemColumn)) == Module1::NumOrZero(editor.header(QStringLiteral("TaxCode"))))
        return true;
    // No value means the query failed, which differs from an empty list of items.
    const std::optional<QList<core::QuickBooksItem>> items = core::quickBooksTaxItemsOfRate(editor.connection(), rate);
    if (!items) {
        Module1::ShowErrorList(editor.connection().errors());
        return false;
    }
    // Twelve significant digits, so a rate such as 8.25 prints as "8.25" with no trailing zeros.
    const QString rateText = QString::number(rate, 'g', 12);
    if (items->empty()) {
        ui::msgBox(QStringLiteral("QuickBooks holds no sales tax item of %1 %, and QuickBooks taxes an invoice at "
                                  "the rate of its sales tax item only. Choose a tax item QuickBooks holds, or add "
                                  "one of this rate in QuickBooks and import the items first.")
                       .arg(rateText));
        editor.txtFields[kTaxRateBox]->setFocus();
        return false;
    }
    QStringList names;
    for (const core::QuickBooksItem &item : *items)
        names << item.fullName;
    // The index refers to names, which follows the order of items; no value means the user
    // declined.
    const std::optional<int> chosen = chooseQuickBooksItem(
        names, QStringLiteral("sales tax items of %1 %").arg(rateText), QStringLiteral("Sales tax item"));
    if (!chosen) {
        editor.txtFields[kTaxRateBox]->setFocus();
        return false;
    }
    const core::QuickBooksItem *taken = &(*items)[*chosen];
    editor.setHeader(QStringLiteral("TaxCode"), taken->key);
    // The tax combo may be absent; the header's TaxCode is set either way.
    if (editor.cmbTax[1])
        Module1::SelectComboItem(editor.cmbTax[1], std::int32_t(taken->key));
    editor.RecalcTotals();
    return true;
}

}  // namespace tiz::documents
