#include "documents/sales/quickbookstaxrate.h"

#include "core/fillers/comboselection.h"
#include "core/values/fieldvalues.h"
#include "core/windows/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/sales/invoicetaxterms.h"
#include "documents/sales/quickbooksitemchoice.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <optional>
#include <vector>

namespace tiz::documents {

namespace {

    constexpr int kTaxRateBox = 15;
    constexpr int kCalcTaxBox = 0;
    bool sameRate(double a, double b) { return InvoiceTaxTerms::sameRate(a, b); }

    // A tax item QuickBooks holds, by its key and name.
    struct HeldTaxItem
    {
        std::int64_t key = 0;
        QString name;
    };

    // QuickBooks' tax items of that rate: single items before groups whose
    // components add up to it, each kind in the order they were read in.
    // nullopt: the read failed.
    std::optional<std::vector<HeldTaxItem>> heldTaxItemsOfRate(db::Connection &connection, double rate)
    {
        db::Statement rows = connection.prepare(QStringLiteral(
            // The bound is written out: a bound number is taken to the stored money scale.
            "SELECT 1, ProductKey, FullName FROM Product WHERE ProdType = 10 AND ListID <> ''"
            " AND ABS(SalesPrice - ?) < 0.0000001"
            " UNION ALL SELECT 2, g.ProductKey, g.FullName FROM Product g WHERE g.ProdType = 11 AND g.ListID <> ''"
            " AND ABS((SELECT SUM(p.SalesPrice) FROM ProductSet s INNER JOIN Product p"
            " ON p.ProductKey = s.Component WHERE s.ProductGroup = g.ProductKey) - ?) < 0.0000001"
            " ORDER BY 1, 2"));
        if (!rows.isValid() || !rows.exec({ tiz::Value(rate), tiz::Value(rate) }))
            return std::nullopt;
        std::vector<HeldTaxItem> found;
        while (rows.next())
            found.push_back({ std::int64_t(Module1::NumOrZero(rows.value(1))), Module1::FieldText(rows.value(2)).toText() });
        if (rows.failed())
            return std::nullopt;
        return found;
    }

}  // namespace

bool takeQuickBooksTaxRate(DocumentEditor &editor)
{
    InvoiceTaxTerms *held = InvoiceTaxTerms::of(editor);
    if (!held || editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) != 0
        || !editor.chkFields[kCalcTaxBox]->isChecked())
        return true;
    const bool heldByQuickBooks = !editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty();
    InvoiceTaxTerms::Terms terms;
    try {
        terms = held->current();
    } catch (const std::exception &) {
        Module1::ShowErrorList(editor.connection().errors());
        return false;
    }
    // An invoice that will go to QuickBooks: held, or carrying its tax item or
    // the code QuickBooks holds its customer by.
    if (!heldByQuickBooks && !terms.quickBooksItem && !terms.quickBooksCode)
        return true;
    const double rate = Module1::NumOrZero(tiz::Value(editor.txtFields[kTaxRateBox]->text()));
    if (terms.quickBooksItem && sameRate(rate, terms.rate))
        return true;
    // A stored invoice whose rate was not changed here keeps what it has.
    const int rateColumn = editor.rs.fieldIndex(QStringLiteral("TaxRate"));
    const int itemColumn = editor.rs.fieldIndex(QStringLiteral("TaxCode"));
    if (!editor.pbNew && rateColumn >= 0 && itemColumn >= 0
        && sameRate(rate, Module1::NumOrZero(editor.rs.originalValue(rateColumn)))
        && Module1::NumOrZero(editor.rs.originalValue(itemColumn)) == Module1::NumOrZero(editor.header(QStringLiteral("TaxCode"))))
        return true;
    const std::optional<std::vector<HeldTaxItem>> items = heldTaxItemsOfRate(editor.connection(), rate);
    if (!items) {
        Module1::ShowErrorList(editor.connection().errors());
        return false;
    }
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
    for (const HeldTaxItem &item : *items)
        names << item.name;
    const std::optional<int> chosen = chooseQuickBooksItem(
        names, QStringLiteral("sales tax items of %1 %").arg(rateText), QStringLiteral("Sales tax item"));
    if (!chosen) {
        editor.txtFields[kTaxRateBox]->setFocus();
        return false;
    }
    const HeldTaxItem *taken = &(*items)[size_t(*chosen)];
    editor.setHeader(QStringLiteral("TaxCode"), taken->key);
    if (editor.cmbTax[1])
        Module1::SelectComboItem(editor.cmbTax[1], std::int32_t(taken->key));
    editor.RecalcTotals();
    return true;
}

}  // namespace tiz::documents
