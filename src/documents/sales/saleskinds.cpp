#include "documents/sales/saleskinds.h"

#include "core/numbering/numbering.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/output/outputdescriptor.h"
#include "documents/frame/totals/salestotals.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/sales/discountlinequantities.h"
#include "documents/sales/invoicepaste.h"
#include "documents/sales/invoicetaxterms.h"
#include "documents/sales/lostaddrows.h"
#include "documents/sales/quickbooksheaderlines.h"
#include "documents/sales/quickbooksheadermoney.h"
#include "documents/sales/quickbookstaxrate.h"
#include "documents/sales/salesheader.h"
#include "documents/sales/shippinglinebox.h"
#include "documents/frame/documenteditor.h"
#include "documents/totals/totalsinput.h"
#include "platform/grid/fieldbinder.h"

namespace tiz::documents {

namespace {

    // The sales receipt shows neither shipping nor payments: a receipt is
    // paid as it is written. Made on first use: the kinds may be registered
    // while the program's statics are still being made.
    const QList<const char *> &saleReceiptHidden()
    {
        static const QList<const char *> hidden = {
            "lblLabels(2)", "lblLabels(5)", "lblLabels(9)", "lblLabels(18)", "lblLabels(25)",
            "lblLabels(87)", "lblLabels(44)", "lblLabels(56)", "lblLabels(57)", "txtFields(2)",
            "txtFields(5)", "txtFields(6)", "txtFields(7)", "txtFields(8)", "txtFields(31)",
            "txtFields(9)", "txtFields(18)", "txtFields(22)", "txtFields(34)", "txtFields(32)",
            "txtFields(33)", "Command2", "Command3", "cmbShipVia", "cmdPaid", "txtPaid",
        };
        return hidden;
    }

    // QuickBooks keeps a document's money in cents.
    constexpr int kQuickBooksCents = 2;

    // An invoice QuickBooks holds or will hold (Terms::heldOrWillBeHeld) is
    // computed by QuickBooks' rule: each line's amount rounded to the cent,
    // the sums of those and the tax on the rounded taxable sum, so that it
    // shows and stores what QuickBooks bills. The others keep their amounts
    // whole.
    // Whether the invoice's tax rate and tax item are the ones it was read
    // with: not typed or chosen here.
    bool storedTaxTerms(const DocumentEditor &editor, double rate)
    {
        const int rateColumn = editor.rs.fieldIndex(QStringLiteral("TaxRate"));
        const int itemColumn = editor.rs.fieldIndex(QStringLiteral("TaxCode"));
        return rateColumn >= 0 && itemColumn >= 0
            && InvoiceTaxTerms::sameRate(rate, editor.rs.originalValue(rateColumn).toDouble())
            && editor.rs.originalValue(itemColumn).toInteger() == editor.header(QStringLiteral("TaxCode")).toInteger();
    }

    bool isHeldByQuickBooks(const DocumentEditor &editor)
    {
        return editor.rs.fieldIndex(QStringLiteral("TxnID")) >= 0
            && !editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty();
    }

    // A held invoice's own rate and tax item, read with it: once it is
    // edited here, QuickBooks taxes it by its item as it stands now.
    bool taxedAsQuickBooksTaxesItsChange(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &terms, double rate)
    {
        return isHeldByQuickBooks(editor) && editor.isLoaded() && terms.quickBooksItem && storedTaxTerms(editor, rate);
    }

    // A group taxes by its components, each rounded, which may change while
    // their sum stays: the totals' last pass (the load's, before the first
    // change) taxed the invoice by them as they stand; whether that is
    // another tax than the one stored.
    bool componentsTaxOtherwise(const DocumentEditor &editor, const InvoiceTaxTerms::Terms &terms)
    {
        if (!terms.group || !editor.salesTotals())
            return false;
        const totals::HeaderTotals &figures = editor.salesTotals()->figures();
        return figures.taxComputed
            && core::Money::fromDouble(figures.tax)
            != core::Money::fromDouble(Module1::NumOrZero(editor.header(QStringLiteral("Tax"))));
    }

    // QuickBooks taxes a changed invoice anew by its tax item's rate as it
    // stands, whatever the change (a memo, a date, a line): the first change
    // the clerk makes to an invoice it holds at a rate its item no longer
    // has computes the totals so, and the boxes show what the save stores
    // and QuickBooks will bill; so does one of a group whose components
    // tax it otherwise than stored, their sum the same. Opened unchanged it
    // keeps what was billed.
    void retaxEdited(DocumentEditor &editor)
    {
        InvoiceTaxTerms *held = InvoiceTaxTerms::of(editor);
        if (!held || !isHeldByQuickBooks(editor))
            return;
        const double rate = Module1::NumOrZero(editor.header(QStringLiteral("TaxRate")));
        try {
            const InvoiceTaxTerms::Terms terms = held->current();
            if (!taxedAsQuickBooksTaxesItsChange(editor, terms, rate)
                || (InvoiceTaxTerms::sameRate(rate, terms.rate) && !componentsTaxOtherwise(editor, terms)))
                return;
        } catch (const std::exception &) {
            // The totals' pass reads the terms again and says why they
            // could not be read.
        }
        // What was typed in the box whose edit brought us here stays typed.
        editor.headerBinder().keepTyping();
        editor.RecalcTotals();
    }

    void quickBooksTotals(const DocumentEditor &editor, totals::TotalsHeaderInput &input)
    {
        const bool heldByQuickBooks = isHeldByQuickBooks(editor);
        std::optional<InvoiceTaxTerms::Terms> terms;
        InvoiceTaxTerms *held = InvoiceTaxTerms::of(editor);
        if (held) {
            terms = held->current();
            input.customerExempt = terms->exempt && terms->quickBooksCode;
            // A held invoice's own rate, stored before QuickBooks changed
            // its tax item's rate (or a component of its group), is
            // QuickBooks' old figure: once the invoice is edited here,
            // QuickBooks taxes it by its item as it stands now (a group by
            // its components, each rounded), and so is it here: the rate
            // box takes the item's rate. Opened unchanged it keeps what
            // QuickBooks billed.
            if (taxedAsQuickBooksTaxesItsChange(editor, *terms, input.taxRate))
                input.taxRate = terms->rate;
            if (InvoiceTaxTerms::sameRate(input.taxRate, terms->rate))
                input.taxComponentRates = terms->components;
        }
        if (terms ? !terms->heldOrWillBeHeld(heldByQuickBooks) : !heldByQuickBooks)
            return;
        // A rate typed here other than the item's is taxed as the save
        // will tax it: by QuickBooks' item of that rate, which a group
        // taxes by its components.
        const bool rateOfItem = terms && terms->quickBooksItem && InvoiceTaxTerms::sameRate(input.taxRate, terms->rate);
        if (held && !rateOfItem && input.calcTax && (editor.pbNew || !storedTaxTerms(editor, input.taxRate))
            && editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0)
            if (const std::optional<InvoiceTaxTerms::Terms> typed = held->ofTypedRate(input.taxRate))
                input.taxComponentRates = typed->components;
        input.lineDecimals = kQuickBooksCents;
        input.discountDecimals = kQuickBooksCents;
        // The invoice's shipping line bills the shipping its box shows.
        if (const ShippingLineBox *shipping = ShippingLineBox::of(editor); shipping && shipping->carryingRow() >= 0)
            input.shipping = 0;
    }

    // An invoice exchanged with QuickBooks bills what QuickBooks bills: a
    // fixed discount's line takes its amount once, its
    // header carries nothing QuickBooks would not bill, a rate typed goes as
    // QuickBooks' tax item of that rate, and the shipping and discount as
    // lines of its items (moved last, once every refusal is passed).
    bool quickBooksHeader(DocumentEditor &editor)
    {
        return discountLinesTakenOnce(editor) && headerMoneyQuickBooksHolds(editor) && takeQuickBooksTaxRate(editor)
            && moveHeaderMoneyToLines(editor);
    }

    // What the register took under the prices describes the total it took:
    // a sale saved here with another total prints no such rounding.
    void forgetTillRounding(DocumentEditor &editor)
    {
        const int total = editor.rs.fieldIndex(QStringLiteral("Total"));
        const QString rounding = QStringLiteral("TillRounding");
        if (total < 0 || editor.rs.fieldIndex(rounding) < 0 || editor.header(rounding).toDouble() == 0)
            return;
        if (core::Money::fromDouble(editor.rs.originalValue(total).toDouble())
            != core::Money::fromDouble(editor.header(QStringLiteral("Total")).toDouble()))
            editor.setHeader(rounding, tiz::Value(0.0));
    }

    bool salesHeaderComplete(DocumentEditor &editor)
    {
        if (!quickBooksHeader(editor))
            return false;
        forgetTillRounding(editor);
        return true;
    }

    // An invoice line added and never typed in bills nothing: it is neither
    // stored nor sent to QuickBooks.
    void dropUntouchedInvoiceLines(DocumentEditor &editor, LineRewrite &lines)
    {
        if (editor.kind() && qstrcmp(editor.kind()->lineTable, "InvoiceDetail") == 0)
            lines.dropBlankLines();
    }

    // Every sales kind pastes stored invoices.
    const KindStrategies &salesStrategies()
    {
        static const KindStrategies strategies = [] {
            KindStrategies own {};
            own.adopt = [](DocumentEditor &editor) {
                if (!InvoicePaste::of(editor))
                    new InvoicePaste(editor);
                if (!InvoiceTaxTerms::of(editor))
                    new InvoiceTaxTerms(editor);
                if (!ShippingLineBox::of(editor))
                    new ShippingLineBox(editor);
            };
            own.linesOpened = [](DocumentEditor &editor) { ShippingLineBox::of(editor)->showLine(); };
            own.dependentReads = &InvoiceTaxTerms::dependentReads;
            own.edited = &retaxEdited;
            own.writeWithSave = &LostAddRows::follow;
            own.totalsInput = &quickBooksTotals;
            own.headerComplete = &salesHeaderComplete;
            own.prepareLines = &dropUntouchedInvoiceLines;
            return own;
        }();
        return strategies;
    }

}  // namespace

const QList<DocumentKind> &salesDocumentKinds()
{
    static const QList<DocumentKind> kinds = [] {
        QList<DocumentKind> rows = {
            { "Invoice", "Invoice", nullptr, "Invoice Number", 1019, "Invoice", "InvoiceDetail", "Invoice", 0,
              &Module1::NextInvoiceNumber, "InvNomer", TermsSource::PaymentTerms, "InvPay", false, false,
              "Invoice", "Invoice", {}, {}, std::nullopt, "PrintNotesInv", true },
            { "SaleReceipt", "Sales Receipt", "Sales Receipt", "Receipt No.", 1019, "Invoice", "InvoiceDetail",
              "Invoice", 1, &Module1::NextSaleReceiptNumber, nullptr, TermsSource::PaymentMethods, "InvPay", true,
              false, "Invoice", "Invoice", saleReceiptHidden(),
              { { 10, "Sold to" }, { 4, "Payment method" }, { 27, "Check No." } }, std::nullopt, nullptr, true },
            { "Estimate", "Estimate", "Estimate", "Estimate Number", 1700, "Estimate", "EstimateDetail", "Estimate",
              std::nullopt, &Module1::NextEstimateNumber, "EstimateNomer", TermsSource::PaymentTerms, nullptr, false,
              false, "Invoice", "Estimate", { "cmdPaid", "txtPaid", "lblLabels(18)", "txtFields(18)" }, {},
              std::nullopt, nullptr, true },
            { "Order", "Sales Order", "Sales Order", "Order Number", 1016, "SOrder", "OrderDetail", "SOrder",
              std::nullopt, &Module1::NextSalesOrderNumber, "SordNomer", TermsSource::PaymentTerms, "OrderSale",
              false, true, "Order", "Order", { "lblLabels(25)", "txtFields(22)" }, {}, 0xC0FFC0u, "PrintNotesSt",
              true },
        };
        for (DocumentKind &row : rows) {
            row.traits = &salesTraits();
            if (qstrcmp(row.lineTable, "InvoiceDetail") == 0)
                row.lineColumns = &invoiceLineColumns();
        }
        return rows;
    }();
    return kinds;
}

const DocumentTraits &salesTraits()
{
    static const DocumentTraits traits = [] {
        DocumentTraits own { "Customer", true, true, true, false, false, false, false, true, false, true, true,
                             " ", nullptr, "Number", nullptr, 20, "SalesPrice", false, false, -1,
                             nullptr, nullptr, nullptr, "&Customer List",
                             "Pa&yment under the Invoice" };
        own.output = &salesOutput();
        own.strategies = &salesStrategies();
        own.partyHeader = [](DocumentEditor &editor) -> std::unique_ptr<PartyHeader> {
            return std::make_unique<SalesHeader>(editor);
        };
        return own;
    }();
    return traits;
}

}  // namespace tiz::documents
