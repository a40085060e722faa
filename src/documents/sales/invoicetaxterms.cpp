#include "documents/sales/invoicetaxterms.h"

#include "core/fillers/comboselection.h"
#include "core/values/fieldvalues.h"
#include "core/windows/messages.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"

#include <cmath>
#include <stdexcept>

namespace tiz::documents {

namespace {

    constexpr int kSalesTaxGroup = 11;

    std::int64_t keyIn(const DocumentEditor &editor, const char *column)
    {
        return std::int64_t(Module1::NumOrZero(editor.header(QString::fromLatin1(column))));
    }

}  // namespace

bool InvoiceTaxTerms::sameRate(double a, double b)
{
    return std::fabs(a - b) < 1e-7;
}

InvoiceTaxTerms::InvoiceTaxTerms(DocumentEditor &editor)
    : QObject(&editor), m_editor(editor), m_connection(editor.connection())
{
}

InvoiceTaxTerms *InvoiceTaxTerms::of(const DocumentEditor &editor)
{
    return editor.findChild<InvoiceTaxTerms *>(QString(), Qt::FindDirectChildrenOnly);
}

InvoiceTaxTerms::Terms InvoiceTaxTerms::current()
{
    const std::int64_t code = keyIn(m_editor, "TaxCodeCust");
    const std::int64_t item = keyIn(m_editor, "TaxCode");
    if (code == m_code && item == m_item)
        return m_terms;
    const std::optional<Terms> terms = read(m_connection, code, item);
    if (!terms)
        throw std::runtime_error(errorDescriptions(m_connection.errors()).toStdString());
    m_code = code;
    m_item = item;
    m_terms = *terms;
    return m_terms;
}

bool InvoiceTaxTerms::takesCustomerTax() const
{
    // Only an invoice, and only until QuickBooks holds it: QuickBooks takes
    // the customer's tax when the invoice is added.
    return m_editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0
        && m_editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty();
}

bool InvoiceTaxTerms::takeCustomerOf(std::int64_t customer)
{
    if (!takesCustomerTax() || customer <= 0)
        return true;
    db::Statement row = m_connection.prepare(
        QStringLiteral("SELECT ListID, SalesTaxCode, ItemSalesTax FROM Customer WHERE CustomerKey = ?"));
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(customer)) }) || row.failed()) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    if (!row.next()) {
        if (row.failed()) {
            Module1::ShowErrorList(m_connection.errors());
            return false;
        }
        return takeCustomer(QString(), tiz::Value(), tiz::Value());
    }
    return takeCustomer(Module1::FieldText(row.value(0)).toText(), row.value(1), row.value(2));
}

bool InvoiceTaxTerms::takeCustomer(const QString &listId, const tiz::Value &code, const tiz::Value &taxItem)
{
    if (!takesCustomerTax())
        return true;
    if (listId.trimmed().isEmpty()) {
        // A customer QuickBooks does not know has no code of its own there:
        // an earlier choice's (an exempt one) must not stay with the invoice.
        if (keyIn(m_editor, "TaxCodeCust") != 0) {
            m_editor.setHeader(QStringLiteral("TaxCodeCust"), 0);
            if (m_editor.cmbTaxCustomer)
                Module1::SelectComboItem(m_editor.cmbTaxCustomer, 0);
            m_editor.RecalcTotals();
        }
        return true;
    }
    const auto codeKey = std::int64_t(Module1::NumOrZero(code));
    const auto itemKey = std::int64_t(Module1::NumOrZero(taxItem));
    m_editor.setHeader(QStringLiteral("TaxCodeCust"), codeKey > 0 ? codeKey : 0);
    if (m_editor.cmbTaxCustomer)
        Module1::SelectComboItem(m_editor.cmbTaxCustomer, std::int32_t(codeKey));
    if (itemKey > 0) {
        const std::optional<Terms> terms = read(m_connection, 0, itemKey);
        if (!terms) {
            Module1::ShowErrorList(m_connection.errors());
            return false;
        }
        m_editor.setHeader(QStringLiteral("TaxCode"), itemKey);
        m_editor.setHeader(QStringLiteral("TaxRate"), terms->rate);
        m_editor.setHeader(QStringLiteral("CalcTax"), 1);
        if (m_editor.cmbTax[1])
            Module1::SelectComboItem(m_editor.cmbTax[1], std::int32_t(itemKey));
    }
    m_editor.RecalcTotals();
    return true;
}

std::optional<InvoiceTaxTerms::Terms> InvoiceTaxTerms::read(db::Connection &connection, std::int64_t code,
                                                            std::int64_t taxItem)
{
    Terms terms;
    if (code <= 0 && taxItem <= 0)
        return terms;
    // The code, the item and a group's components in one read; the code's
    // flag and the item's kind apart, as a column takes its first part's type.
    db::Statement rows = connection.prepare(QStringLiteral(
        "SELECT 1, Taxable, 0, ListID, NULL FROM SalesTaxCode WHERE PKey = ?"
        " UNION ALL SELECT 2, 0, ProdType, ListID, SalesPrice FROM Product WHERE ProductKey = ?"
        " UNION ALL SELECT 3, 0, 0, p.ListID, p.SalesPrice FROM ProductSet s"
        " INNER JOIN Product p ON p.ProductKey = s.Component WHERE s.ProductGroup = ?"));
    const tiz::Value item(static_cast<long long>(taxItem));
    if (!rows.isValid() || !rows.exec({ tiz::Value(static_cast<long long>(code)), item, item }))
        return std::nullopt;
    double componentSum = 0;
    while (rows.next()) {
        const int part = int(Module1::NumOrZero(rows.value(0)));
        const bool held = !rows.value(3).toText().trimmed().isEmpty();
        const double rate = Module1::NumOrZero(rows.value(4));
        if (part == 1) {
            terms.exempt = !rows.value(1).toBool();
            terms.quickBooksCode = held;
        } else if (part == 2) {
            terms.group = int(Module1::NumOrZero(rows.value(2))) == kSalesTaxGroup;
            terms.quickBooksItem = held;
            terms.rate = rate;
        } else {
            terms.components.push_back(rate);
            componentSum += rate;
        }
    }
    if (rows.failed())
        return std::nullopt;
    // Only a group taxes by its components; another item's set rows are no tax.
    if (!terms.group)
        terms.components.clear();
    else
        terms.rate = componentSum;
    return terms;
}

}  // namespace tiz::documents
