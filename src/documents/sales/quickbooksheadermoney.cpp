#include "documents/sales/quickbooksheadermoney.h"

#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "core/windows/dialogs/messages.h"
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
        bool (*carried)(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &terms);
        const char *reason;
        int focusBox;
        int focusCheck; // -1: the box
    };

    bool carriesSecondTax(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &)
    {
        return headerBoxNumber(editor, kSecondTaxBox) != 0;
    }

    bool calcTaxCleared(const DocumentEditor &editor)
    {
        const QCheckBox *calcTax = editor.chkFields.value(kCalcTaxCheck);
        return calcTax && !calcTax->isChecked();
    }

    // A stored invoice whose tax box still shows the tax it was stored
    // with, Calc Tax cleared: nobody typed it here (the register stored its
    // sales so).
    bool taxAsStored(const DocumentEditor &editor)
    {
        const int taxColumn = editor.rs.fieldIndex(QStringLiteral("Tax"));
        const int calcColumn = editor.rs.fieldIndex(QStringLiteral("CalcTax"));
        return !editor.pbNew && taxColumn >= 0 && calcColumn >= 0
            && !editor.rs.originalValue(calcColumn).toBool()
            && core::Money::fromDouble(Module1::NumOrZero(editor.rs.originalValue(taxColumn)))
            == core::Money::fromDouble(headerBoxNumber(editor, kTaxBox));
    }

    // QuickBooks computes the tax from the invoice's tax item: a tax there
    // with "Calc Tax" cleared is not what it bills.
    bool taxNotComputed(const DocumentEditor &editor)
    {
        return calcTaxCleared(editor) && headerBoxNumber(editor, kTaxBox) != 0;
    }

    bool carriesTypedTax(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &)
    {
        return taxNotComputed(editor) && !taxAsStored(editor);
    }

    bool carriesStoredTax(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &)
    {
        return taxNotComputed(editor) && taxAsStored(editor);
    }

    // No tax billed, Calc Tax cleared here, on taxed lines of a customer
    // QuickBooks taxes (his code, or the tax item named): QuickBooks would
    // tax them. An exempt customer's invoice bills none either way; one
    // stored untaxed (a register's sale, paid) goes with QuickBooks' code
    // that taxes nothing (the export), never taxed again here.
    bool billsNoTaxQuickBooksTaxes(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &terms)
    {
        if (!calcTaxCleared(editor) || headerBoxNumber(editor, kTaxBox) != 0 || taxAsStored(editor) || terms.exempt
            || !(terms.quickBooksCode || Module1::NumOrZero(editor.header(QStringLiteral("TaxCode"))) > 0))
            return false;
        const int taxable = editor.rsD.fieldIndex(QStringLiteral("Taxable"));
        const int amount = editor.rsD.fieldIndex(QStringLiteral("Extention"));
        if (taxable < 0 || amount < 0)
            return false;
        for (int row = 0; row < editor.rsD.recordCount(); ++row)
            if (editor.rsD.valueAt(row, taxable).toText().trimmed().compare(u"Y", Qt::CaseInsensitive) == 0
                && Module1::NumOrZero(editor.rsD.valueAt(row, amount)) != 0)
                return true;
        return false;
    }

    const UnheldBox kUnheldBoxes[] = {
        { &carriesSecondTax,
            "QuickBooks bills one sales tax on an invoice, the one of its sales tax item, and keeps no second tax. "
            "Clear Calc Tax 2 and the second tax.",
            kSecondTaxBox, kCalcSecondTaxCheck },
        { &carriesTypedTax,
            "QuickBooks computes an invoice's sales tax from its sales tax item and keeps no "
            "tax typed over it. Tick Calc Tax, so that the invoice bills the tax QuickBooks "
            "bills.",
            kTaxBox, kCalcTaxCheck },
        { &billsNoTaxQuickBooksTaxes,
            "QuickBooks taxes its taxable lines by its customer's sales tax code, and it bills no tax on them. Tick "
            "Calc Tax, so that the invoice bills the tax QuickBooks bills, or make those lines not taxable.",
            kTaxBox, kCalcTaxCheck },
        { &carriesStoredTax,
            "Its sales tax was stored with Calc Tax cleared, as the register stored its sales, and QuickBooks "
            "computes an invoice's sales tax from its sales tax item; ticking Calc Tax would compute again the tax of "
            "a sale already paid. Close the invoice without saving it: it stays as it was paid, and the export sends it as "
            "it is stored. Goods brought back are taken as a return at the register.",
            kTaxBox, -1 },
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
    InvoiceTaxTerms::Terms terms;
    try {
        terms = InvoiceTaxTerms::of(editor)->current();
    } catch (const std::exception &) {
        Module1::ShowErrorList(editor.connection().errors());
        return false;
    }
    for (const UnheldBox &box : kUnheldBoxes) {
        if (!box.carried(editor, terms))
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
