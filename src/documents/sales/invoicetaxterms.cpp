/*
 * Works out how QuickBooks would tax the open sales document. From the header's TaxCodeCust and
 * TaxCode, termsRead builds one UNION query, and readTerms folds its tagged rows into a Terms.
 * current() keeps the last result keyed on code, item and customer, so repeated calls read
 * nothing; ofTypedRate keeps a separate one-rate cache. customerTax resolves the code QuickBooks
 * applies to a customer and his item's terms, and take writes them into the header and combos
 * before recalculating totals. Static reads report failure as nullopt with the connection's
 * errors; the editor-facing reads throw std::runtime_error.
 */
#include "documents/sales/invoicetaxterms.h"

#include "core/fillers/comboselection.h"
#include "core/quickbooks/quickbooksitems.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "exchange/qbexport/requests/customertaxcode.h"
#include "exchange/qbexport/requests/quickbooksholding.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tiz::documents {

namespace {

    // The Product ProdType value that readTerms compares with to mark the tax item as a group.
    constexpr int kSalesTaxGroup = 11;

    std::int64_t keyIn(const DocumentEditor &editor, const char *column)
    {
        // The header value, truncated to an integer key.
        return std::int64_t(Module1::NumOrZero(editor.header(QString::fromLatin1(column))));
    }

}  // namespace

bool InvoiceTaxTerms::Terms::heldOrWillBeHeld(bool carriesTxnId) const
{
    return qb::heldOrWillBeHeld({ carriesTxnId, quickBooksCode, quickBooksItem });
}

bool InvoiceTaxTerms::sameRate(double a, double b)
{
    // Rates closer than 1e-7 are one rate: 0.0825 and 0.08250000003 compare equal.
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
    // An invoice without a code (stored so, or copied so) is taxed by the
    // code QuickBooks gives it from its customer; only then is he asked for.
    const std::int64_t customer = code <= 0 && takesCustomerTax() ? keyIn(m_editor, "Customer") : 0;
    // The members start at -1, so the first call with non-negative keys always reads.
    if (code == m_code && item == m_item && customer == m_customer)
        return m_terms;
    // If code, customer and item are all non-positive, termsRead gives no query and readTerms
    // returns default Terms without touching the database.
    const std::optional<Terms> terms = readTerms(m_connection, termsRead(code, customer, item));
    if (!terms)
        throw std::runtime_error(errorDescriptions(m_connection.errors()).toStdString());
    // The cache is updated only after a successful read; a throw leaves the previous terms in
    // place.
    m_code = code;
    m_item = item;
    m_customer = customer;
    m_terms = *terms;
    return m_terms;
}

std::optional<InvoiceTaxTerms::Terms> InvoiceTaxTerms::ofTypedRate(double rate)
{
    // Only the last typed rate is cached; typing another rate replaces it.
    if (m_typedRate && sameRate(*m_typedRate, rate))
        return m_typedTerms;
    const std::optional<QList<core::QuickBooksItem>> items = core::quickBooksTaxItemsOfRate(m_connection, rate);
    if (!items)
        throw std::runtime_error(errorDescriptions(m_connection.errors()).toStdString());
    std::optional<Terms> terms;
    // When QuickBooks holds no item of that rate, nullopt is cached too, so the same rate is not
    // queried again.
    if (!items->empty()) {
        // The first item found for the rate is combined with the invoice's code, clamped at 0.
        terms = read(m_connection, std::max<std::int64_t>(keyIn(m_editor, "TaxCodeCust"), 0), items->front().key);
        if (!terms)
            throw std::runtime_error(errorDescriptions(m_connection.errors()).toStdString());
    }
    m_typedRate = rate;
    m_typedTerms = terms;
    return m_typedTerms;
}

bool InvoiceTaxTerms::takesCustomerTax() const
{
    // Only an invoice: QuickBooks takes the customer's tax when the invoice
    // is added, and its invoice window when the customer is changed.
    return m_editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0;
}

std::optional<InvoiceTaxTerms::CustomerTax> InvoiceTaxTerms::customerTaxOf(db::Connection &connection,
                                                                           std::int64_t customer)
{
    // A non-positive key skips the read. The empty ListID makes customerTax treat him as a
    // customer QuickBooks does not hold.
    if (customer <= 0)
        return customerTax(connection, QString(), tiz::Value(), tiz::Value());
    db::Statement row = connection.prepare(
        QStringLiteral("SELECT ListID, SalesTaxCode, ItemSalesTax FROM Customer WHERE CustomerKey = ?"),
        db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(customer)) }) || row.failed())
        return std::nullopt;
    if (!row.next()) {
        if (row.failed())
            return std::nullopt;
        // A key without a row is handled like no customer.
        return customerTax(connection, QString(), tiz::Value(), tiz::Value());
    }
    const QString listId = Module1::FieldText(row.value(0)).toText();
    const tiz::Value code = row.value(1);
    const tiz::Value item = row.value(2);
    // The failure check comes after the values are taken, so an error while reading them is still
    // caught.
    if (row.failed())
        return std::nullopt;
    return customerTax(connection, listId, code, item);
}

std::optional<InvoiceTaxTerms::CustomerTax> InvoiceTaxTerms::customerTax(db::Connection &connection,
                                                                         const QString &listId,
                                                                         const tiz::Value &code,
                                                                         const tiz::Value &taxItem)
{
    CustomerTax tax;
    tax.code = std::int64_t(Module1::NumOrZero(code));
    tax.taxItem = std::int64_t(Module1::NumOrZero(taxItem));
    // A customer counts as held by QuickBooks when his ListID is non-empty.
    const bool held = !listId.trimmed().isEmpty();
    // The invoice carries the code QuickBooks taxes it by: the add request
    // gives a new customer that code, and one QuickBooks holds without a
    // code is taxed by the company's default.
    const std::optional<qb::HeldTaxCode> applied
        = qb::customerCodeQuickBooksApplies(connection, held, std::max<std::int64_t>(tax.code, 0));
    if (!applied)
        return std::nullopt;
    // The applied key replaces the customer's stored code. A negative key is read as 0 and then
    // stored as 0 below.
    tax.code = applied->key;
    const std::optional<Terms> terms = read(connection, std::max<std::int64_t>(tax.code, 0),
                                            std::max<std::int64_t>(tax.taxItem, 0));
    if (!terms)
        return std::nullopt;
    tax.terms = *terms;
    if (tax.code < 0)
        tax.code = 0;
    // A negative item, or an unheld customer whose item QuickBooks does not hold, drops the item.
    // Its terms are cleared, so the invoice keeps its own rate.
    if (tax.taxItem < 0 || (!held && !terms->quickBooksItem)) {
        // No item of his own in QuickBooks: the invoice keeps its rate.
        tax.taxItem = 0;
        tax.terms.quickBooksItem = false;
        tax.terms.group = false;
        tax.terms.rate = 0;
        tax.terms.components.clear();
    }
    return tax;
}

bool InvoiceTaxTerms::takeCustomerOf(std::int64_t customer)
{
    if (!takesCustomerTax() || customer <= 0)
        return true;
    const std::optional<CustomerTax> tax = customerTaxOf(m_connection, customer);
    if (!tax) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    take(*tax);
    return true;
}

bool InvoiceTaxTerms::takeCustomer(const QString &listId, const tiz::Value &code, const tiz::Value &taxItem)
{
    if (!takesCustomerTax())
        return true;
    const std::optional<CustomerTax> tax = customerTax(m_connection, listId, code, taxItem);
    if (!tax) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    take(*tax);
    return true;
}

void InvoiceTaxTerms::take(const CustomerTax &tax)
{
    // No code of an earlier customer (an exempt one) stays with the invoice.
    m_editor.setHeader(QStringLiteral("TaxCodeCust"), tax.code);
    if (m_editor.cmbTaxCustomer)
        Module1::SelectComboItem(m_editor.cmbTaxCustomer, std::int32_t(tax.code));
    // Item, rate and CalcTax change only for a positive item; otherwise the invoice keeps its
    // TaxCode and TaxRate.
    if (tax.taxItem > 0) {
        m_editor.setHeader(QStringLiteral("TaxCode"), tax.taxItem);
        m_editor.setHeader(QStringLiteral("TaxRate"), tax.terms.rate);
        m_editor.setHeader(QStringLiteral("CalcTax"), 1);
        if (m_editor.cmbTax[1])
            Module1::SelectComboItem(m_editor.cmbTax[1], std::int32_t(tax.taxItem));
    }
    m_editor.RecalcTotals();
}

std::optional<InvoiceTaxTerms::Terms> InvoiceTaxTerms::read(db::Connection &connection, std::int64_t code,
                                                            std::int64_t taxItem)
{
    // With customer 0 there is no fallback to a customer's code.
    return readTerms(connection, termsRead(code, 0, taxItem));
}

std::vector<db::BatchStep> InvoiceTaxTerms::dependentReads(const DocumentEditor &editor)
{
    // Only an invoice without a code of its own but with a customer needs this read. Because
    // customer is positive, termsRead always yields a query here.
    if (editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) != 0)
        return {};
    const std::int64_t code = keyIn(editor, "TaxCodeCust");
    const std::int64_t customer = keyIn(editor, "Customer");
    if (code > 0 || customer <= 0)
        return {};
    return { *termsRead(code, customer, keyIn(editor, "TaxCode")) };
}

std::optional<db::BatchStep> InvoiceTaxTerms::termsRead(std::int64_t code, std::int64_t customer,
                                                        std::int64_t taxItem)
{
    // No code, customer or item: there is nothing to read.
    if (code <= 0 && customer <= 0 && taxItem <= 0)
        return std::nullopt;
    // The code, the item and a group's components in one read; the code's
    // flag and the item's kind apart, as a column takes its first part's type.
    // Without a code of its own the invoice is judged by its customer's, as
    // QuickBooks applies it.
    const QString codeKey = code > 0 ? QStringLiteral("?") : qb::invoiceCustomerCodeSql();
    const tiz::Value item(static_cast<long long>(taxItem));
    // The first column tags each row's part: 1 is the code, 2 the item, and 3 a group component.
    // The item key is bound twice, once as the product and once as the group whose components are
    // listed.
    return db::BatchStep { QStringLiteral(
        "SELECT 1, Taxable, 0, ListID, NULL FROM SalesTaxCode WHERE PKey = %1"
        " UNION ALL SELECT 2, 0, ProdType, ListID, SalesPrice FROM Product WHERE ProductKey = ?"
        " UNION ALL SELECT 3, 0, 0, p.ListID, p.SalesPrice FROM ProductSet s"
        " INNER JOIN Product p ON p.ProductKey = s.Component WHERE s.ProductGroup = ?").arg(codeKey),
        { tiz::Value(static_cast<long long>(code > 0 ? code : customer)), item, item } };
}

std::optional<InvoiceTaxTerms::Terms> InvoiceTaxTerms::readTerms(db::Connection &connection,
                                                                 const std::optional<db::BatchStep> &read)
{
    Terms terms;
    // Without a query the result is default terms: not exempt, not held, rate 0.
    if (!read)
        return terms;
    db::Statement rows = connection.prepare(read->sql);
    if (!rows.isValid() || !rows.exec(read->values))
        return std::nullopt;
    double componentSum = 0;
    while (rows.next()) {
        const int part = int(Module1::NumOrZero(rows.value(0)));
        // A part counts as held by QuickBooks when its ListID is non-empty.
        const bool held = !rows.value(3).toText().trimmed().isEmpty();
        const double rate = Module1::NumOrZero(rows.value(4));
        if (part == 1) {
            // A code whose Taxable is false makes the invoice exempt.
            terms.exempt = !rows.value(1).toBool();
            terms.quickBooksCode = held;
        } else if (part == 2) {
            terms.group = int(Module1::NumOrZero(rows.value(2))) == kSalesTaxGroup;
            terms.quickBooksItem = held;
            terms.rate = rate;
        } else {
            // The component rates are summed, so components 4.0 and 2.25 give a group rate of
            // 6.25.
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
