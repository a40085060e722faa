#include "documents/sales/quickbooksheadermoney.h"

#include "core/values/fieldvalues.h"
#include "core/windows/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/sales/invoicetaxterms.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <exception>

namespace tiz::documents {

namespace {

    constexpr int kTaxBox = 16;
    constexpr int kSecondTaxBox = 23;
    constexpr int kCalcTaxCheck = 0;
    constexpr int kCalcSecondTaxCheck = 5;

    // One header figure QuickBooks does not bill: whether the invoice
    // carries it, the sentence of the refusal and where the focus goes.
    struct UnheldBox
    {
        bool (*carried)(const DocumentEditor &editor);
        const char *reason;
        int focusBox;
        int focusCheck; // -1: the box
    };

    bool carriesSecondTax(const DocumentEditor &editor) { return headerBoxNumber(editor, kSecondTaxBox) != 0; }

    // QuickBooks computes the tax from the invoice's tax item: a tax typed
    // with "Calc Tax" cleared is not what it bills, nor is a typed none
    // where the invoice names a tax item.
    bool carriesTypedTax(const DocumentEditor &editor)
    {
        const QCheckBox *calcTax = editor.chkFields.value(kCalcTaxCheck);
        if (!calcTax || calcTax->isChecked())
            return false;
        return headerBoxNumber(editor, kTaxBox) != 0 || Module1::NumOrZero(editor.header(QStringLiteral("TaxCode"))) > 0;
    }

    const UnheldBox kUnheldBoxes[] = {
        { &carriesSecondTax,
            "QuickBooks bills one sales tax on an invoice, the one of its sales tax item, and keeps no second tax. "
            "Clear Calc Tax 2 and the second tax.",
            kSecondTaxBox, kCalcSecondTaxCheck },
        { &carriesTypedTax,
            "QuickBooks computes an invoice's sales tax from its sales tax item and keeps no tax typed over it. "
            "Tick Calc Tax, so that the invoice bills the tax QuickBooks bills.",
            kTaxBox, kCalcTaxCheck },
    };

    void focusRefusedBox(QWidget *widget)
    {
        if (widget && widget->isEnabled())
            widget->setFocus(Qt::OtherFocusReason);
    }

}  // namespace

double headerBoxNumber(const DocumentEditor &editor, int box)
{
    const QLineEdit *field = editor.txtFields.value(box);
    return field ? Module1::NumOrZero(tiz::Value(field->text())) : 0.0;
}

std::optional<bool> exchangedWithQuickBooks(DocumentEditor &editor)
{
    InvoiceTaxTerms *terms = InvoiceTaxTerms::of(editor);
    if (!terms || editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) != 0)
        return false;
    try {
        return terms->current().heldOrWillBeHeld(!editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty());
    } catch (const std::exception &) {
        Module1::ShowErrorList(editor.connection().errors());
        return std::nullopt;
    }
}

bool headerMoneyQuickBooksHolds(DocumentEditor &editor)
{
    const std::optional<bool> exchanged = exchangedWithQuickBooks(editor);
    if (!exchanged)
        return false;
    if (!*exchanged)
        return true;
    for (const UnheldBox &box : kUnheldBoxes) {
        if (!box.carried(editor))
            continue;
        ui::msgBox(QStringLiteral("This invoice is exchanged with QuickBooks. ") + QString::fromLatin1(box.reason),
            ui::vbOKOnly | ui::vbExclamation);
        if (box.focusCheck >= 0)
            focusRefusedBox(editor.chkFields.value(box.focusCheck));
        else
            focusRefusedBox(editor.txtFields.value(box.focusBox));
        return false;
    }
    return true;
}

}  // namespace tiz::documents
